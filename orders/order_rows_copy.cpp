/*
 * Makes a new order out of the stored rows of another one. writeNewOrder drives the other methods:
 * it reserves a number, opens the write, takes the manufacturer's next sequence, then writes the
 * header, the order discounts and, when asked, the items with their own discounts, and has the
 * order recalculated before the commit. The source rows are read into memory and their statement
 * closed before anything is inserted into the same table. The single steps open no transaction, so
 * whoever calls them directly must already hold one.
 */
#include "orders/order_rows_copy.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/schema.h"
#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/order_recalculation.h"
#include "orders/order_numbering.h"
#include "orders/order_write.h"

#include <QHash>
#include <QSet>

namespace repquib {

namespace {

// "insert into T values (?, ?, ...)": one value per column in table order.
QString insertStatement(const TableDef &table)
{
    QStringList markers;
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        markers << QStringLiteral("?");
    return QStringLiteral("insert into %1 values (%2)").arg(table.name, markers.join(QStringLiteral(", ")));
}

// The header columns a new order takes from its source, with the value that stands
// in for one that is empty.
struct CopiedColumn {
    const char *name;
    QVariant fallback;
};

// Built once, on first use. A column paired with none keeps an empty source value as null.
// insertHeader walks this list twice, to build its select and to read the values back by position,
// so both must see the same order.
const std::vector<CopiedColumn> &copiedHeaderColumns()
{
    static const QVariant none;
    static const QVariant zero(0);
    static const QVariant twoDots(QStringLiteral(".."));
    static const QVariant dot(QStringLiteral("."));
    static const std::vector<CopiedColumn> columns{
        {"CODIGOVENDEDOR", none}, {"CODIGOFORNECEDOR", none}, {"CODIGOTRANSPORTADORA", none},
        {"CONDICAOPAGAMENTO", none}, {"VALORPEDIDO", none}, {"TOTIPI", zero}, {"REAJUSTE", zero},
        {"TOTDES", zero}, {"DESMUL", dot}, {"QTDTOTAL", zero}, {"ESTADO", zero}, {"FRETE", dot},
        {"TOTSUBTRI", zero}, {"PERNFPF", zero}, {"VALORPF", zero}, {"VALORPD", zero}, {"PERCOMVEN", zero},
        {"DATAENTREGA", twoDots}, {"COMPRADOR", twoDots}, {"FORMAPAGAMENTO", twoDots},
        {"OBSERVACAONOTA", twoDots}, {"COLECAO", twoDots}, {"REFERENCIA", twoDots}, {"ORDCOM", twoDots},
    };
    return columns;
}

QVariant orFallback(const QVariant &value, const QVariant &fallback)
{
    // Only a null is replaced; a stored 0 goes through as it is.
    return value.isNull() ? fallback : value;
}

} // namespace

int OrderRowsCopy::advanceManufacturerSequence(int codRep)
{
    FbConnection &master = m_dm.DalmorQuibTransFB;
    // The increment locks the manufacturer's row until the new order is committed, and hands the
    // new number back in the same run (none, for a manufacturer not registered).
    const QVariant stored =
        Statement(master, QStringLiteral("update Repres set PedSeq = coalesce(PedSeq, 0) + 1 Where CODIGO = ? returning PedSeq"))
            .scalar({codRep});
    // A registered manufacturer at 41 gets 42, and one whose PedSeq is null gets 1 through the
    // coalesce. One not registered has no row to update, so nothing comes back and 1 is used,
    // without being stored anywhere.
    return stored.isNull() ? 1 : stored.toInt();
}

void OrderRowsCopy::insertHeader(const NewHeader &header)
{
    FbConnection &main = m_dm.DalmorQuib;
    const TableDef &table = schemaTable(QStringLiteral("CAPPED"));

    // Values are gathered by column name, first from the source, then fixed ones, then those of
    // the new header. They are put in table order only when the row is built, so the steps that
    // fill this need not follow the schema.
    QHash<QString, QVariant> values;
    {
        QStringList names;
        for (const CopiedColumn &column : copiedHeaderColumns())
            names << QString::fromLatin1(column.name);
        Statement source(main, QStringLiteral("select %1 from CAPPED where PEDIDO = ?").arg(names.join(QStringLiteral(", "))));
        source.exec({header.source});
        // Without a source row there is nothing to copy from; the error leaves before the header
        // is inserted.
        if (!source.next())
            throw DbError(QStringLiteral("O pedido %1 não foi encontrado.").arg(header.source));
        int i = 0;
        for (const CopiedColumn &column : copiedHeaderColumns())
            values.insert(QString::fromLatin1(column.name), orFallback(source.value(i++), column.fallback));
        source.close();
    }

    const QVariant zero(0);
    const QVariant dot(QStringLiteral("."));
    for (const char *name : {"VALORENTREGUE", "VALORCOMISSAO", "SALDOPEDIDO", "SALDOCOMISSAO", "COMISSAOVENDEDOR",
                             "COMISSAOPAGAVENDEDOR", "PERCAPL", "PERAJU", "DIF", "DIFIPI", "PERFAT", "PERCOMREP",
                             "VALDESDIG", "VALPEDCOM", "LANCADO", "TABIND", "BORDERO", "CANCELADO", "COTA",
                             "ENTFAT", "REDESPACHE", "PEDIDOVENDEDOR"})
        values.insert(QString::fromLatin1(name), zero);
    for (const char *name : {"REAJUSTECONDICIONAL", "FORMAAPL", "TABELA", "MOTIVO", "SEL"})
        values.insert(QString::fromLatin1(name), dot);
    values.insert(QStringLiteral("PEDIDO"), header.pedido);
    values.insert(QStringLiteral("PEDIDOREP"), QStringLiteral("0"));
    values.insert(QStringLiteral("PEDSEQREP"), header.pedSeqRep);
    values.insert(QStringLiteral("CODIGOCLIENTE"), header.client);
    values.insert(QStringLiteral("DATAPEDIDO"), QDate::currentDate());
    values.insert(QStringLiteral("OBSERVACAO"), header.remark);
    values.insert(QStringLiteral("PROGRAMADO"), header.programado);
    // An order that is not programmed has an invalid QDate, which is turned into a null that still
    // carries the date type.
    values.insert(QStringLiteral("DATAPROGRAMACAO"),
                  header.dataProgramacao.isValid() ? QVariant(header.dataProgramacao) : QVariant(QMetaType(QMetaType::QDate)));

    QVariantList row;
    // A column that no step above named gets an empty QVariant here, so a column added to the
    // schema still has its place in the row.
    for (const ColumnDef &column : table.columns)
        row << values.value(column.name);
    Statement(main, insertStatement(table)).exec(row);
}

void OrderRowsCopy::copyOrderDiscounts(int source, int pedido)
{
    FbConnection &main = m_dm.DalmorQuib;
    std::vector<QVariant> percents;
    {
        Statement rows(main, QStringLiteral("select PERCENTUAL from PERMULFIN where PEDIDO = ? order by SEQ"));
        rows.exec({source});
        while (rows.next())
            percents.push_back(rows.value(0));
        rows.close();
    }
    if (percents.empty())
        return;
    // For an order without discounts max(SEQ) is null, which toInt() makes 0, and the increment
    // before use gives 1 to the first row. Source rows numbered 2, 5 and 9 thus become 1, 2 and 3;
    // an order that already had two rows would go on at 3.
    int seq = Statement(main, QStringLiteral("select max(SEQ) from PERMULFIN where PEDIDO = ?")).scalar({pedido}).toInt();
    Statement insert(main, QStringLiteral("insert into PerMulFin values (?, ?, ?)"));
    for (const QVariant &percent : percents)
        insert.exec({pedido, ++seq, percent});
}

void OrderRowsCopy::copyItems(int source, int pedido, ItemCopy style)
{
    FbConnection &main = m_dm.DalmorQuib;
    const TableDef &table = schemaTable(QStringLiteral("IMPPED"));
    const QStringList names = table.columnNames();
    // Each name asked for must be a column of the schema table: an unknown one gives -1, and the
    // result is used as an index into the row.
    const auto at = [&names](const char *name) { return static_cast<int>(names.indexOf(QString::fromLatin1(name))); };
    const int des = at("DES");
    const int complemento = at("COMPLEMENTO");
    const int valLiq = at("VALLIQCOMIMP");
    const int codEsc = at("CODESC");
    const int product = at("PRODUTO");
    const int colour = at("COR");

    std::vector<QVariantList> items;
    {
        Statement rows(main, QStringLiteral("select %1 from IMPPED where PEDIDO = ? order by ITEM")
                                 .arg(names.join(QStringLiteral(", "))));
        rows.exec({source});
        while (rows.next()) {
            QVariantList row;
            for (int i = 0; i < names.size(); ++i)
                row << rows.value(i);
            items.push_back(std::move(row));
        }
        rows.close();
    }

    Statement insert(main, insertStatement(table));
    QSet<QString> discountKeys;
    for (QVariantList &row : items) {
        // The normalized keys serve only to find the cascade rows; the item itself keeps its
        // product and colour as stored.
        const QString productKey = cascadeProductKey(row.at(product).toString().trimmed());
        const QString colourKey = cascadeColourKey(row.at(colour).toString().trimmed());
        // The new number goes in by position, so PEDIDO must stay the first column of IMPPED.
        row[0] = pedido;
        row[des] = orFallback(row.at(des), QStringLiteral("."));
        row[complemento] = orFallback(row.at(complemento), QStringLiteral(".."));
        // A follow-up's quantities go as stored, decimals included, as a copy's do.
        if (style == ItemCopy::FollowUp) {
            // Only a follow-up gets 0 for these two when they are empty; a plain copy leaves them
            // null.
            row[valLiq] = orFallback(row.at(valLiq), 0);
            row[codEsc] = orFallback(row.at(codEsc), 0);
        }
        insert.exec(row);
        // Items of one product and colour share their cascade rows: copied once.
        const QString key = productKey + QChar(0) + colourKey;
        // The zero character keeps the two parts apart, so that "12" with "3" and "1" with "23" do
        // not make the same key. Without this check a second item of the same product and colour
        // would append the same discounts again after the highest SEQ.
        if (!discountKeys.contains(key)) {
            discountKeys.insert(key);
            copyItemDiscounts(source, pedido, productKey, colourKey);
        }
    }
}

void OrderRowsCopy::copyItemDiscounts(int source, int pedido, const QString &product, const QString &colour)
{
    FbConnection &main = m_dm.DalmorQuib;
    std::vector<QVariantList> discounts;
    {
        Statement rows(main, QStringLiteral("select ITEM, PRODUTO, COR, PERCENTUAL from PERMUL where PEDIDO = ? "
                                            "and PRODUTO = ? and COR = ? order by PEDIDO, SEQ"));
        rows.exec({source, product, colour});
        while (rows.next())
            discounts.push_back({rows.value(0), rows.value(1), rows.value(2), rows.value(3)});
        rows.close();
    }
    if (discounts.empty())
        return;
    Statement last(main, QStringLiteral("select max(SEQ) from PERMUL where PEDIDO = ? and PRODUTO = ? and COR = ?"));
    Statement insert(main, QStringLiteral("insert into PerMul values (?, ?, ?, ?, ?, ?)"));
    for (const QVariantList &row : discounts) {
        // Numbering runs separately for each product and colour, and the highest SEQ is asked
        // again for every row, so the row inserted just before counts: the first gets 0 + 1 = 1,
        // the next 2.
        const int seq = last.scalar({pedido, row.at(1), row.at(2)}).toInt() + 1;
        last.close();
        insert.exec({pedido, row.at(0), row.at(1), row.at(2), seq, row.at(3)});
    }
}

void OrderRowsCopy::writeNewOrder(NewHeader &header, int codRep, std::optional<ItemCopy> items)
{
    OrderNumbering numbering(m_dm);
    // Reserved before the write is opened, so undoing the write does not give the number back; the
    // handler below has to. The caller's header is filled in as the steps run and still holds this
    // number after a failure, so its pedido and pedSeqRep count only when the call returns
    // normally.
    header.pedido = numbering.reserve();
    try {
        OrderWrite write(m_dm);
        // Has to come before insertHeader, which stores the value. Being inside the write, the
        // advance is undone with the rest if a later step fails.
        header.pedSeqRep = advanceManufacturerSequence(codRep);
        insertHeader(header);
        copyOrderDiscounts(header.source, header.pedido);
        if (items)
            copyItems(header.source, header.pedido, *items);
        // The new order is worked out from what its items hold as typed, by its manufacturer's
        // switches; it carries no discount in value. One made without items keeps the totals it
        // took.
        if (items)
            OrderRecalculation(m_dm).recalculateWithin(
                RecalculationInput::ofOrder(header.pedido, calculationSwitches(readManufacturerFlags(m_dm, codRep).text())));
        write.commit();
    } catch (const DbError &error) {
        // A commit cut short keeps the order (now or at the next start): its number stays taken.
        if (error.isCommitCutShort())
            throw;
        // The write object belongs to the try block and is already destroyed when this runs, so
        // the number is released after the new rows are gone. A failure of the release is
        // swallowed so that the caller gets the error that stopped the order.
        try {
            numbering.release(header.pedido);
        } catch (const DbError &) {
            // The number stays reserved; numbering goes on above it.
        }
        throw;
    }
}

} // namespace repquib
