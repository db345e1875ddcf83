/*
 * Reads a computer's two databases over connections of its own and turns their rows into plain
 * structures a test can compare with the model. Orders, items, cascades and clients come from the
 * main database, switches and products from the master data. Stored amounts become whole
 * ten-thousandths, so they can be compared exactly. Order headers share one select and one row
 * converter, and most other queries convert their rows in place by column number, so a select list
 * and its reader must change together.
 */
#include "tests/walk/stored.h"

#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "data/schema.h"
#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/posted_figures.h"
#include "tests/walk/installation.h"

#include <cmath>

namespace repquib::testing::walk {

namespace {

// Sets the credentials and the file but makes no call to open the connection; the caller owns the
// result.
std::unique_ptr<FbConnection> connectionTo(const QString &file, const QString &name)
{
    // The count runs across the whole process, so two connections made for the same site still get
    // different names: the third one made ends in _3.
    static int made = 0;
    auto connection = std::make_unique<FbConnection>(QStringLiteral("Walk%1_%2").arg(name).arg(++made));
    const FirebirdCredentials credentials = firebirdCredentials();
    connection->setCredentials(credentials.user, credentials.password);
    connection->setDatabase(file);
    return connection;
}

QString textOf(const QVariant &value)
{
    // A value that arrives as raw bytes is decoded as UTF-8; a null gives an empty string.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QString trimmed(const QVariant &value)
{
    // Only trailing spaces go, as a fixed-width column pads with them. Leading spaces stay: " AB
    // " becomes " AB".
    QString text = textOf(value);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

qint64 tenThousandthsOf(const Statement &row, int column)
{
    // Rounds instead of truncating, because 12.3456 times 10000 may land a hair below 123456 in
    // floating point and would otherwise lose a unit.
    return std::llround(row.number(column) * 10000);
}

} // namespace

Stored::Stored(const Installation &site)
    : m_main(connectionTo(site.databaseFile(databaseFileName(Database::Main)), site.name() + QStringLiteral("Main"))),
      m_masterData(connectionTo(site.databaseFile(databaseFileName(Database::MasterData)),
                                site.name() + QStringLiteral("Master")))
{
}

Stored::~Stored()
{
    close();
}

void Stored::close()
{
    m_main->close();
    m_masterData->close();
}

FbConnection &Stored::main()
{
    return *m_main;
}

FbConnection &Stored::masterData()
{
    return *m_masterData;
}

QVariant Stored::value(FbConnection &connection, const QString &sql, const QVariantList &values)
{
    Statement select(connection, sql);
    select.exec(values);
    // The value is copied out before the statement closes. A query without rows gives an invalid
    // QVariant, which callers read as 0 or as empty text.
    const QVariant first = select.next() ? select.value(0) : QVariant();
    select.close();
    return first;
}

namespace {

// orderOf reads these columns by position, 0 to 13, so a new column goes at the end or the numbers
// there move too. The placeholder takes the condition that decides whether the order counts as
// posted.
const QString kOrderColumns = QStringLiteral(
    "select c.PEDIDO, c.OBSERVACAO, c.CODIGOCLIENTE, c.CODIGOFORNECEDOR, c.CODIGOVENDEDOR, c.PEDIDOVENDEDOR, c.BORDERO, "
    "c.DATAPEDIDO, c.VALORPEDIDO, c.TOTDES, c.TOTIPI, c.TOTSUBTRI, c.QTDTOTAL, "
    "case when %1 then 1 else 0 end from CAPPED c");

StoredOrder orderOf(const Statement &row)
{
    StoredOrder order;
    order.pedido = row.value(0).toInt();
    order.remark = textOf(row.value(1));
    // The tag is not a column: it is taken from the start of the remark, and is empty when the
    // remark does not begin with one.
    order.tag = tagOf(order.remark);
    order.client = row.value(2).toInt();
    order.manufacturer = row.value(3).toInt();
    order.salesPerson = row.value(4).toInt();
    order.senderNumber = row.value(5).toInt();
    order.bordero = row.value(6).toInt();
    order.date = row.value(7).toDate();
    // Columns 8 to 12 fill figures 0 to 4 in the select's order: at 2 it reads column 10, TOTIPI.
    for (int at = 0; at < 5; ++at)
        order.figures[static_cast<std::size_t>(at)] = tenThousandthsOf(row, 8 + at);
    order.posted = row.value(13).toInt() == 1;
    return order;
}

QString orderSelect()
{
    // The alias passed here has to be the one the select gives CAPPED. The text ends after the
    // from clause, so callers can append a where or an order by.
    return kOrderColumns.arg(hasPostingCondition(QStringLiteral("c")));
}

} // namespace

std::vector<StoredOrder> Stored::orders()
{
    std::vector<StoredOrder> out;
    Statement rows(main(), orderSelect() + QStringLiteral(" order by c.PEDIDO"));
    rows.exec();
    while (rows.next())
        out.push_back(orderOf(rows));
    return out;
}

std::optional<StoredOrder> Stored::order(int pedido)
{
    Statement rows(main(), orderSelect() + QStringLiteral(" where c.PEDIDO = ?"));
    rows.exec({pedido});
    if (!rows.next())
        return std::nullopt;
    return orderOf(rows);
}

std::map<QString, std::vector<int>> Stored::ordersByTag()
{
    std::map<QString, std::vector<int>> out;
    Statement rows(main(), QStringLiteral("select PEDIDO, OBSERVACAO from CAPPED order by PEDIDO"));
    rows.exec();
    while (rows.next()) {
        const QString tag = tagOf(textOf(rows.value(1)));
        // Orders without a tag are left out. A tag carried by two orders lists both numbers, the
        // lower first.
        if (!tag.isEmpty())
            out[tag].push_back(rows.value(0).toInt());
    }
    return out;
}

// Gathers the items first, then the cascade of each, then the order's own cascade and value
// discount. An unknown order gives no items, empty cascades and a discount of 0.
OrderVersion Stored::typed(int pedido)
{
    OrderVersion version;
    QStringList sizes;
    // Builds T1 to T15, which follow the ten fixed columns of the select and so take positions 10
    // to 24.
    for (int size = 1; size <= 15; ++size)
        sizes << QStringLiteral("T%1").arg(size);
    {
        Statement rows(main(), QStringLiteral("select PRODUTO, DESCRICAO, COR, TIPO, QTDTOTAL, VALORDIGITADO, PERCDES, VALDES, "
                                              "IPIPER, SUBTRI, %1 from IMPPED where PEDIDO = ? order by ITEM, SEQ")
                                   .arg(sizes.join(QLatin1Char(','))));
        rows.exec({pedido});
        while (rows.next()) {
            ItemVersion item;
            item.productCode = trimmed(rows.value(0));
            item.description = trimmed(rows.value(1));
            item.colour = trimmed(rows.value(2));
            // A lone dot stands for no colour in the row, and is cleared so that it equals an item
            // typed without one. The type below is treated the same way.
            if (item.colour == QLatin1String("."))
                item.colour.clear();
            item.tipo = trimmed(rows.value(3));
            if (item.tipo == QLatin1String("."))
                item.tipo.clear();
            item.typed.quantity = tenThousandthsOf(rows, 4);
            item.typed.price = tenThousandthsOf(rows, 5);
            item.typed.discount = tenThousandthsOf(rows, 6);
            item.typed.valueDiscount = tenThousandthsOf(rows, 7);
            item.typed.ipi = tenThousandthsOf(rows, 8);
            item.typed.st = tenThousandthsOf(rows, 9);
            // Size 0 reads column 10, which is T1, and size 14 reads column 24, T15.
            for (int size = 0; size < 15; ++size)
                item.sizes[static_cast<std::size_t>(size)] = tenThousandthsOf(rows, 10 + size);
            version.items.push_back(item);
        }
    }
    // Taken by reference, since the percentages are appended to the items already in the version.
    for (ItemVersion &item : version.items) {
        Statement rows(main(), QStringLiteral("select PERCENTUAL from PERMUL where PEDIDO = ? and PRODUTO = ? and COR = ? "
                                              "order by SEQ"));
        // The rows are keyed by product and colour, not by item number, so two lines of one order
        // with the same product and colour both receive the same cascade. The key functions get
        // the trimmed code and the colour with its dot already cleared.
        rows.exec({pedido, cascadeProductKey(item.productCode), cascadeColourKey(item.colour)});
        while (rows.next())
            item.typed.cascade.push_back(tenThousandthsOf(rows, 0));
    }
    {
        Statement rows(main(), QStringLiteral("select PERCENTUAL from PERMULFIN where PEDIDO = ? order by SEQ"));
        rows.exec({pedido});
        while (rows.next())
            version.orderCascade.push_back(tenThousandthsOf(rows, 0));
    }
    // A missing row or a null discount reads as 0.
    version.valueDiscount = std::llround(value(main(), QStringLiteral("select VALDESDIG from CAPPED where PEDIDO = ?"), {pedido})
                                             .toDouble()
                                         * 10000);
    return version;
}

std::vector<StoredLine> Stored::lines(int pedido)
{
    std::vector<StoredLine> out;
    // Same table, filter and order as in typed(), so a line here can be paired with the item at
    // the same position there.
    Statement rows(main(), QStringLiteral("select ITEM, QTDTOTAL, PRECOUNITARIO, PRECOTOTAL from IMPPED where PEDIDO = ? "
                                          "order by ITEM, SEQ"));
    rows.exec({pedido});
    while (rows.next())
        out.push_back({rows.value(0).toInt(), tenThousandthsOf(rows, 1), tenThousandthsOf(rows, 2), tenThousandthsOf(rows, 3)});
    return out;
}

std::vector<StoredClient> Stored::clients()
{
    std::vector<StoredClient> out;
    Statement rows(main(), QStringLiteral("select CODIGO, NOME, NOMEFAN, CGC, CODVEN, SITUACAO from CLIENTE order by CODIGO"));
    rows.exec();
    while (rows.next())
        out.push_back({rows.value(0).toInt(), trimmed(rows.value(1)), trimmed(rows.value(2)), trimmed(rows.value(3)),
                       rows.value(4).toInt(), rows.value(5).toInt()});
    return out;
}

std::optional<StoredClient> Stored::client(int code)
{
    // Reads every client to find one, so calling it in a loop repeats the whole query. The result
    // is a copy, because the list ends with the loop.
    for (const StoredClient &client : clients()) {
        if (client.code == code)
            return client;
    }
    return std::nullopt;
}

const Person *Stored::personOf(const Model &model, const StoredClient &client) const
{
    // The last argument also accepts a typed name in the form Windows-1252 leaves it, with
    // question marks for the characters it lacks.
    return model.personOf(client.taxNumber, client.name, true);
}

std::map<int, QString> Stored::switches()
{
    std::map<int, QString> out;
    Statement rows(masterData(), QStringLiteral("select CODIGO, PARAMETRO from PAREMP"));
    rows.exec();
    // The string is kept as read, trailing spaces included, unlike the names and codes elsewhere.
    while (rows.next())
        out[rows.value(0).toInt()] = textOf(rows.value(1));
    return out;
}

std::vector<Stored::Product> Stored::products(int manufacturer)
{
    std::vector<Product> out;
    // The subquery counts the size rows that share the product's three-part key; one or more makes
    // it sized.
    Statement rows(masterData(), QStringLiteral(
        "select p.COD_LINHA, p.COD_CLASSE, p.SEQ_USUARIO, p.COD_DA_FABRICA, p.DESCRICAO, p.PERCIPI, "
        "(select count(*) from TAMPRO t where t.CODIGOFORNECEDOR = p.COD_LINHA and t.CODIGOCLASSE = p.COD_CLASSE "
        "and t.SEQUENCIA = p.SEQ_USUARIO), p.PRECO_VENDA from PRODUTO p where p.COD_LINHA = ? order by p.SEQ_USUARIO"));
    rows.exec({manufacturer});
    // The fields follow the struct, not the select: the size count in column 6 comes before the
    // IPI in column 5.
    while (rows.next())
        out.push_back({rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toInt(), trimmed(rows.value(3)),
                       trimmed(rows.value(4)), rows.value(6).toInt() > 0, rows.number(5), tenThousandthsOf(rows, 7)});
    return out;
}

} // namespace repquib::testing::walk
