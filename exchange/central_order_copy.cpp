/*
 * Copies orders from the local database into the central one, each in its own central transaction.
 * An order is read whole, refused if it is not calculated, and put under its central client; then
 * it either replaces the central order it came from or is stored under the next free number. The
 * user's questions are asked through callbacks between transactions, so that no rows are held
 * while a dialog is open. The prepared statements, the master-data connection and the central
 * switches are shared by all orders of one object.
 */
#include "exchange/central_order_copy.h"

#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/schema.h"
#include "data/statement.h"
#include "exchange/central_client_match.h"
#include "exchange/central_master_data.h"
#include "exchange/earlier_import.h"
#include "exchange/order_question_text.h"
#include "exchange/orders_from_central.h"
#include "exchange/received_order_figures.h"
#include "orders/central_order_mark.h"
#include "orders/items_loaded_at_sender.h"
#include "orders/order_deletion.h"
#include "orders/order_packet_rows.h"
#include "orders/order_stock.h"
#include "orders/sender_figures.h"
#include "orders/switch_change_figures.h"
#include "orders/uncalculated_order.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace repquib {

namespace {

// Times a new central number is taken again when other senders keep taking it first.
constexpr int kNumberTries = 5;
const QString kDiscountWithoutKey = QStringLiteral("*");

int columnOf(const QString &table, const QString &column)
{
    // The position found here is also the position in the rows that CopiedTable reads, because its
    // select lists the same columns in the same order. Callers keep it in a static; if this
    // throws, the static stays unset and is tried again at the next call.
    const QStringList columns = schemaTable(table).columnNames();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw DbError(QStringLiteral("%1 não tem a coluna %2").arg(table, column));
}

// An order table copied whole: its rows of an order read at home, every column in table
// order, and stored centrally under the same column names.
struct CopiedTable {
    // Both statements are built from the same column list, so the value read at position i belongs
    // to the insert's marker i.
    CopiedTable(FbConnection &local, FbConnection &central, const QString &table, const QString &orderBy)
        : columnCount(static_cast<int>(schemaTable(table).columnNames().size())),
          select(local, selectText(table, orderBy)), insert(central, insertText(table))
    {
    }

    QList<QVariantList> rows(int pedido)
    {
        select.exec({pedido});
        QList<QVariantList> rows;
        rows.reserve(select.rowsAffected());
        while (select.next()) {
            QVariantList row;
            row.reserve(columnCount);
            for (int i = 0; i < columnCount; ++i)
                row << select.value(i);
            rows << row;
        }
        return rows;
    }

    static QString selectText(const QString &table, const QString &orderBy)
    {
        return QStringLiteral("select %1 from %2 where PEDIDO = ? order by %3")
            .arg(schemaTable(table).columnNames().join(QLatin1Char(',')), table, orderBy);
    }

    static QString insertText(const QString &table)
    {
        const QStringList columns = schemaTable(table).columnNames();
        QStringList markers;
        // One marker per column: for columns A, B and C the text ends in "(A,B,C) values (?,?,?)".
        for (int i = 0; i < columns.size(); ++i)
            markers << QStringLiteral("?");
        return QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(table, columns.join(QLatin1Char(',')), markers.join(QLatin1Char(',')));
    }

    int columnCount;
    Statement select;
    Statement insert;
};

// An item's key for its discounts: a missing product or colour is stored as "*".
QString discountKey(const QVariant &value, bool colour)
{
    // The point stands for a missing value in colours only: colour " . " gives "*", while product
    // "." stays ".".
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || (colour && text == QLatin1String(".")))
        return kDiscountWithoutKey;
    return text;
}

// A key column as the engine compares it with a parameter: trailing blanks do not count.
QString storedKey(const QVariant &value)
{
    QString text = value.toString();
    // Only blanks at the end go: "AB  " becomes "AB", and " AB" keeps its leading blank.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

// A key clash on the header: another sender stored the same number first.
class NumberTaken : public DbError {
public:
    using DbError::DbError;
};

} // namespace

// One order as this computer holds it: header, items each with its own discounts, and
// the order's discounts.
struct CentralOrderCopy::LocalOrder {
    int pedido = 0;
    // Values in the table's column order, addressed through columnOf.
    QVariantList header;
    QList<QVariantList> items;
    // Runs parallel to items: entry i holds the discounts of items[i], and is empty for an item
    // without any.
    QList<QList<QVariantList>> itemDiscounts;
    QList<QVariantList> orderDiscounts;
};

// The statements of a copy, prepared once for all its orders.
struct CentralOrderCopy::Statements {
    // The query for earlier copies binds the seller twice. In SQL an equality with null is not
    // true, so an order without a seller needs the second test to find central orders that have
    // none either.
    Statements(FbConnection &local, FbConnection &central)
        : headers(local, central, QStringLiteral("CAPPED"), QStringLiteral("PEDIDO")),
          items(local, central, QStringLiteral("IMPPED"), QStringLiteral("ITEM")),
          itemDiscounts(local, central, QStringLiteral("PERMUL"), QStringLiteral("ITEM, SEQ")),
          orderDiscounts(local, central, QStringLiteral("PERMULFIN"), QStringLiteral("SEQ")),
          earlier(central, QStringLiteral("select PEDIDO, CODIGOCLIENTE, CODIGOFORNECEDOR, VALORPEDIDO from CAPPED "
                                          "where PEDIDOVENDEDOR = ? and (CODIGOVENDEDOR = ? or "
                                          "(CODIGOVENDEDOR is null and ? is null)) order by PEDIDO")),
          clientName(central, QStringLiteral("select NOME from CLIENTE where CODIGO = ?")),
          last(central, QStringLiteral("select max(PEDIDO) from CAPPED")),
          recordsLoads(hasTable(central, "IMPCARREM")),
          keepsSenderFigures(hasTable(central, "PEDVALREM"))
    {
    }

    static bool hasTable(FbConnection &central, const char *name)
    {
        // RDB$RELATIONS is Firebird's own list of tables. It holds names created without quotes in
        // capitals, so the name must be given in capitals.
        return !Statement(central, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = ?"))
                    .scalar({QString::fromLatin1(name)})
                    .isNull();
    }

    CopiedTable headers, items, itemDiscounts, orderDiscounts;
    Statement earlier;
    Statement clientName;
    Statement last;
    // The central database records the items a load set at their sender (a database of the
    // order tables alone does not).
    bool recordsLoads;
    // And the orders that keep their sender's figures (orders/sender_figures.h).
    bool keepsSenderFigures;
};

// Both connections are kept by reference and must outlive this object. Nothing is prepared or
// opened for the master data yet.
CentralOrderCopy::CentralOrderCopy(FbConnection &local, FbConnection &central)
    : m_local(local), m_central(central), m_masterData(std::make_unique<CentralMasterData>(central))
{
}

CentralOrderCopy::~CentralOrderCopy() = default;

CentralOrderCopy::Statements &CentralOrderCopy::statements()
{
    // Prepared at first use, because preparing them already queries the central database for its
    // tables. What those two queries find holds for the life of this object.
    if (!m_statements)
        m_statements = std::make_unique<Statements>(m_local, m_central);
    return *m_statements;
}

std::optional<CentralOrderCopy::LocalOrder> CentralOrderCopy::readLocal(int pedido)
{
    Statements &s = statements();
    // The order's rows as one state of the local database.
    FbTransaction reading(m_local, FbTransaction::Access::ReadOnly);
    LocalOrder order;
    order.pedido = pedido;
    const QList<QVariantList> headers = s.headers.rows(pedido);
    // A missing header means the order is not here; the items are then not looked at.
    if (headers.isEmpty())
        return std::nullopt;
    order.header = headers.first();
    order.items = s.items.rows(pedido);
    // The order's item discounts are read at once and each item takes those of its number,
    // product and colour, in their sequence.
    const QList<QVariantList> discounts = s.itemDiscounts.rows(pedido);
    order.orderDiscounts = s.orderDiscounts.rows(pedido);
    reading.commit();

    static const int itemColumn = columnOf(QStringLiteral("IMPPED"), QStringLiteral("ITEM"));
    static const int productColumn = columnOf(QStringLiteral("IMPPED"), QStringLiteral("PRODUTO"));
    static const int colourColumn = columnOf(QStringLiteral("IMPPED"), QStringLiteral("COR"));
    static const int discountItemColumn = columnOf(QStringLiteral("PERMUL"), QStringLiteral("ITEM"));
    static const int discountProductColumn = columnOf(QStringLiteral("PERMUL"), QStringLiteral("PRODUTO"));
    static const int discountColourColumn = columnOf(QStringLiteral("PERMUL"), QStringLiteral("COR"));
    // Positions of the discounts by item number, so that each item looks at its own few. Rows of
    // items 1, 1 and 2 give 1 with positions 0 and 1, and 2 with position 2. Positions are added
    // in ascending order, which keeps the sequence the query gave.
    QHash<int, QList<qsizetype>> discountsOfItem;
    for (qsizetype i = 0; i < discounts.size(); ++i)
        discountsOfItem[discounts[i].at(discountItemColumn).toInt()] << i;
    order.itemDiscounts.reserve(order.items.size());
    for (const QVariantList &item : order.items) {
        QList<QVariantList> own;
        const QVariant number = item.at(itemColumn);
        // An item without a number takes no discounts. Read as an integer its null would be 0 and
        // would pick up discounts stored under item 0.
        if (!number.isNull()) {
            const QString product = discountKey(item.at(productColumn), false);
            const QString colour = discountKey(item.at(colourColumn), true);
            for (const qsizetype i : discountsOfItem.value(number.toInt())) {
                const QVariantList &discount = discounts[i];
                // The number alone does not join a discount to its item; one whose product or
                // colour differs is left out of the copy.
                if (storedKey(discount.at(discountProductColumn)) == product
                    && storedKey(discount.at(discountColourColumn)) == colour)
                    own << discount;
            }
        }
        // Added even when empty, or the later entries would slip to the wrong items.
        order.itemDiscounts << own;
    }
    return order;
}

CentralOrderCopy::LocalOrder CentralOrderCopy::localOrder(int pedido)
{
    std::optional<LocalOrder> order = readLocal(pedido);
    // Within copy() this error marks one order as failed; copyOrder() passes it to its caller.
    if (!order)
        throw DbError(QStringLiteral("O pedido %1 não existe mais neste computador").arg(pedido));
    return std::move(*order);
}

CentralOrderCopy::Earlier CentralOrderCopy::earlierCopies(const LocalOrder &order)
{
    static const int sellerColumn = columnOf(QStringLiteral("CAPPED"), QStringLiteral("CODIGOVENDEDOR"));
    static const int clientColumn = columnOf(QStringLiteral("CAPPED"), QStringLiteral("CODIGOCLIENTE"));
    static const int manufacturerColumn = columnOf(QStringLiteral("CAPPED"), QStringLiteral("CODIGOFORNECEDOR"));
    static const int valueColumn = columnOf(QStringLiteral("CAPPED"), QStringLiteral("VALORPEDIDO"));
    Statements &s = statements();
    // Kept as a variant so that a missing seller reaches the query as null and not as 0.
    const QVariant vendedor = order.header.at(sellerColumn);
    // In a send this is already the central client's code, put in the header before the order is
    // stored, so it can be compared with the codes held centrally.
    const int client = order.header.at(clientColumn).toInt();
    const int manufacturer = order.header.at(manufacturerColumn).toInt();
    Earlier found;
    s.earlier.exec({order.pedido, vendedor, vendedor});
    while (s.earlier.next()) {
        const int pedido = s.earlier.value(0).toInt();
        const int heldClient = s.earlier.value(1).toInt();
        // The first order with the same client and manufacturer counts as this one's copy; the
        // rest are listed as others. With central orders 10 and 14 of client 5 and manufacturer 2,
        // and 17 of client 8, an order of client 5 and manufacturer 2 finds 10 as its copy and 14
        // and 17 as others. An order without a client matches none, since 0 would join unrelated
        // orders.
        if (found.same == 0 && client != 0 && heldClient == client && s.earlier.value(2).toInt() == manufacturer) {
            found.same = pedido;
            found.held = {pedido, heldClient, s.earlier.value(3).toDouble()};
        } else {
            found.others.push_back({pedido, heldClient, s.earlier.value(3).toDouble()});
        }
    }
    s.earlier.close();
    // The number is 0 because the order has no central number yet.
    found.here = {0, client, order.header.at(valueColumn).toDouble()};
    return found;
}

QString CentralOrderCopy::orderText(const HeldOrder &held)
{
    QString who = QStringLiteral("SEM CLIENTE");
    if (held.client != 0) {
        // Both texts go in one call of arg, so a "%1" or "%2" inside a client's name is not filled
        // in by mistake.
        who = QStringLiteral("%1 - %2").arg(QString::number(held.client),
                                            statements().clientName.scalar({held.client}).toString().trimmed());
    }
    return orderQuestionText(held.pedido, who, held.value);
}

QString CentralOrderCopy::secondCopyQuestion(int pedido, const QString &held, const QString &here)
{
    return QStringLiteral("O PEDIDO %1 JÁ ESTÁ NA CENTRAL: %2. ESTE É %3 - ENVIA OUTRA VEZ ?").arg(QString::number(pedido), held, here);
}

QString CentralOrderCopy::anotherOrderQuestion(int pedido, const QStringList &held, const QString &here)
{
    return QStringLiteral("O PEDIDO %1 NÃO ESTÁ NA CENTRAL, QUE TEM DE OUTRO PEDIDO DESSE NÚMERO DESSE VENDEDOR: %2. "
                          "ESTE É %3: PODE SER DE OUTRO COMPUTADOR DO VENDEDOR - ENVIA COMO OUTRO PEDIDO (%4) ?")
        .arg(QString::number(pedido), held.join(QStringLiteral("; ")), here,
             held.size() == 1 ? QStringLiteral("o outro fica") : QStringLiteral("os outros ficam"));
}

QString CentralOrderCopy::question(int pedido, const Earlier &earlier)
{
    const QString here = orderText(earlier.here);
    // A copy of the same order decides the question; the others, if there are some, are not
    // mentioned then.
    if (earlier.same != 0)
        return secondCopyQuestion(pedido, orderText(earlier.held), here);
    QStringList held;
    for (const HeldOrder &other : earlier.others)
        held << orderText(other);
    return anotherOrderQuestion(pedido, held, here);
}

QString CentralOrderCopy::localRefusal(const LocalOrder &order)
{
    // As the item save leaves it: what its header holds is none of what its items are worth.
    static const int valueColumn = columnOf(QStringLiteral("CAPPED"), QStringLiteral("VALORPEDIDO"));
    static const int piecesColumn = columnOf(QStringLiteral("CAPPED"), QStringLiteral("QTDTOTAL"));
    // Both figures must be zero, and a null reads as zero too. An order without items is not
    // refused here, as zeros are its right figures.
    if (!order.items.isEmpty() && order.header.at(valueColumn).toDouble() == 0.0
        && order.header.at(piecesColumn).toDouble() == 0.0)
        return uncalculatedRefusal(order.pedido) + QStringLiteral(" E ENVIE DE NOVO");
    return {};
}

void CentralOrderCopy::insertRows(const LocalOrder &order, int number, QVariantList header)
{
    Statements &s = statements();
    // The order number is taken to be the first column of each of the four tables. The header is
    // the caller's own copy, so it can be changed here.
    header[0] = number;
    try {
        // The header goes in first, so a number already taken shows before the other rows are
        // written. Only a key clash on this insert becomes NumberTaken; a clash further down is
        // another failure, which a new number would not cure.
        s.headers.insert.exec(header);
    } catch (const DbError &error) {
        if (isKeyClash(error))
            throw NumberTaken(error.message());
        throw;
    }
    for (int i = 0; i < order.items.size(); ++i) {
        QVariantList item = order.items[i];
        item[0] = number;
        s.items.insert.exec(item);
        // Items and discounts are changed as copies, since the same local order may be stored
        // again under another number at the next attempt.
        for (QVariantList discount : order.itemDiscounts[i]) {
            discount[0] = number;
            s.itemDiscounts.insert.exec(discount);
        }
    }
    for (QVariantList discount : order.orderDiscounts) {
        discount[0] = number;
        s.orderDiscounts.insert.exec(discount);
    }
    // An item a load set here keeps its pieces there too, and an order kept at its sender's figures
    // keeps them there.
    if (s.recordsLoads)
        recordItemsLoadedAtSender(m_central, number);
    // The local table is asked by the order's number here, and the mark is made under its central
    // number.
    if (s.keepsSenderFigures
        && !Statement(m_local, QStringLiteral("select PEDIDO from PEDVALREM where PEDIDO = ?")).scalar({order.pedido}).isNull())
        keepSenderFigures(m_central, number);
    // By the central office's switches, from what was typed; without its master data, as worked
    // out here.
    if (FbConnection *master = m_masterData->connection()) {
        // The switches are built once and serve the other orders of this object.
        if (!m_switches)
            m_switches = std::make_unique<SwitchesInPlace>(*master);
        // This step is given just the number and works from the stored rows, so it comes after all
        // the inserts and in the same transaction.
        storeCopiedOrderFigures(m_central, number, *m_switches);
    }
}

CentralOrderCopy::Stored CentralOrderCopy::store(const LocalOrder &order, bool unlessCopied)
{
    // Returns the new number, or 0 with the earlier orders when some were found and nothing was
    // written. The caller must look at the earlier orders before using the number.
    Statements &s = statements();
    static const int sellerNumberColumn = columnOf(QStringLiteral("CAPPED"), QStringLiteral("PEDIDOVENDEDOR"));
    // The central office's master data is reached, or found missing, before the order's transaction.
    m_masterData->connection();
    // Each attempt has its own transaction, so the rows of a failed one do not mix with the next,
    // and the search for earlier copies is repeated as well.
    for (int attempt = 1;; ++attempt) {
        try {
            FbTransaction transaction(m_central);
            if (unlessCopied) {
                Earlier earlier = earlierCopies(order);
                if (earlier.same != 0 || !earlier.others.empty())
                    return {0, std::move(earlier)};
            }
            // On an empty table the maximum is null and the first number is 1. With a maximum of
            // 5120 the order tries 5121; if another sender stores 5121 first, the header clashes
            // and the next attempt reads the maximum again.
            const int number = s.last.scalar().toInt() + 1;
            QVariantList header = order.header;
            // The number used here is stored beside the central one. Earlier copies are searched
            // by it, so without it a second send would not be recognised.
            header[sellerNumberColumn] = order.pedido;
            insertRows(order, number, header);
            transaction.commit();
            return {number, {}};
        } catch (const NumberTaken &error) {
            // After the fifth clash the error goes on as a plain DbError, with the engine's
            // message, and this order counts as failed.
            if (attempt >= kNumberTries)
                throw DbError(error.message());
        }
    }
}

QString CentralOrderCopy::replaceQuestion(int pedido)
{
    return QStringLiteral("O PEDIDO %1 VEIO DA CENTRAL E FOI TORNADO UM PEDIDO DESTE COMPUTADOR - ENVIADO, ELE TOMA O "
                          "LUGAR DO PEDIDO %1 DA CENTRAL (ficam o número e o número na representada) - Envia ?")
        .arg(pedido);
}

QString CentralOrderCopy::settledRefusal(int pedido, const QString &why)
{
    return QStringLiteral("O PEDIDO %1 DA CENTRAL, QUE ELE SUBSTITUIRIA, NÃO PODE SER SUBSTITUÍDO: %2").arg(pedido).arg(why);
}

QString CentralOrderCopy::inUseRefusal(int pedido)
{
    return QStringLiteral("O PEDIDO %1 DA CENTRAL, QUE ELE SUBSTITUIRIA, ESTÁ ABERTO EM UMA TELA DE PEDIDOS - FECHE-A E "
                          "ENVIE DE NOVO")
        .arg(pedido);
}

QString CentralOrderCopy::declinedRefusal(int pedido)
{
    return QStringLiteral("O PEDIDO %1 DA CENTRAL NÃO FOI SUBSTITUÍDO").arg(pedido);
}

QString CentralOrderCopy::ownRefusal(const EarlierImport &own)
{
    // The reasons that forbid deleting an order also forbid replacing it, as a replacement deletes
    // its rows. They are told before an open screen, because closing the screen would not help
    // then.
    if (const QString why = OrderDeletion::refusal(m_central, own.pedido); !why.isEmpty())
        return settledRefusal(own.pedido, why);
    if (own.inUse)
        return inUseRefusal(own.pedido);
    return {};
}

bool CentralOrderCopy::replaceOwn(const LocalOrder &order, CentralCopyResult &result)
{
    // Returns false when the central office holds no such order, and the caller then stores it as
    // a new one. True means the order is dealt with and already entered in the result as copied,
    // skipped or failed.
    static const TableDef &capped = schemaTable(QStringLiteral("CAPPED"));
    static const int sellerColumn = columnOf(QStringLiteral("CAPPED"), QStringLiteral("CODIGOVENDEDOR"));
    static const int valueColumn = columnOf(QStringLiteral("CAPPED"), QStringLiteral("VALORPEDIDO"));
    static const int balanceColumn = columnOf(QStringLiteral("CAPPED"), QStringLiteral("SALDOPEDIDO"));
    const int seller = order.header.at(sellerColumn).toInt();
    FbConnection *master = m_masterData->connection();
    // Its number at the central office: its own, unless it was stored here under another.
    const int centralNumber = centralNumberOf(m_local, order.pedido);
    EarlierImports central(m_central);
    std::optional<EarlierImport> own = central.findOwn(centralNumber, seller);
    if (!own)
        return false;
    ReceivedOrderRows rows{order_packet_rows::columnMap(capped, order.header),
                           {order.items.cbegin(), order.items.cend()},
                           {},
                           {order.orderDiscounts.cbegin(), order.orderDiscounts.cend()}};
    // The discounts of all items are joined into one list, in item order, for the comparison of
    // the whole order.
    for (const QList<QVariantList> &discounts : order.itemDiscounts)
        rows.itemDiscounts.insert(rows.itemDiscounts.end(), discounts.cbegin(), discounts.cend());
    // With master data at hand the central figures were worked out again after the copy, so they
    // may differ from those here without the order having changed. The comparison is told which
    // kind it meets.
    const EarlierImports::StoredFigures figures =
        master ? EarlierImports::StoredFigures::WorkedOutFromCopy : EarlierImports::StoredFigures::AsSent;
    // Compared before the question, so an unchanged order is skipped without troubling the user.
    if (central.holdsSame(own->pedido, rows, figures)) {
        result.skipped << order.pedido; // the central office holds it so already
        return true;
    }
    QString refusal = ownRefusal(*own);
    // With no callback set the answer counts as No, and nothing is replaced unasked.
    if (refusal.isEmpty() && !(confirmaSubstituicao && confirmaSubstituicao(order.pedido)))
        refusal = declinedRefusal(own->pedido);
    if (!refusal.isEmpty()) {
        result.failed << CentralCopyResult::Failed{order.pedido, refusal};
        return true;
    }

    // Looked at again in the transaction that replaces it: no invoice or load comes in between.
    // The stock its earlier version took, in the master data, moves in the same transaction.
    std::optional<FbTransaction> transaction;
    if (master)
        transaction.emplace(m_central, *master);
    else
        transaction.emplace(m_central);
    // The order found before the question may be gone or changed by now, so it is fetched again
    // and checked by the same rules. If it is gone, the caller stores this one as new.
    own = central.findOwn(centralNumber, seller);
    if (!own)
        return false;
    if (refusal = ownRefusal(*own); !refusal.isEmpty()) {
        result.failed << CentralCopyResult::Failed{order.pedido, refusal};
        return true;
    }
    QVariantList header = order.header;
    const QVariantMap kept = central.keptOnReplace(*own);
    // What the central office keeps on a replacement is laid over the header sent from here,
    // column by column.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        header[columnOf(QStringLiteral("CAPPED"), it.key())] = it.value();
    // Worked out after the kept columns are in place, so that a balance from either side does not
    // remain: it joins the new order value with the delivered value kept centrally.
    header[balanceColumn] = openOrderBalance(header.at(valueColumn).toDouble(), kept.value(QStringLiteral("VALORENTREGUE")).toDouble());
    // The old rows must go before the inserts, which use the same number and would clash with
    // them. The header is deleted last, after the rows that belong to it.
    for (const char *table : {"PERMUL", "PERMULFIN", "IMPPED", "CAPPED"})
        Statement(m_central, QStringLiteral("delete from %1 where PEDIDO = ?").arg(QLatin1String(table))).exec({own->pedido});
    insertRows(order, own->pedido, header);
    // Needs the new items stored, as it gets only the order number, and must come before the
    // commit so that stock and order change together.
    if (master)
        OrderStock(m_central, *master).retakeForNewItems(own->pedido);
    transaction->commit();
    result.copied << CentralCopyResult::Copied{order.pedido, own->pedido};
    return true;
}

int CentralOrderCopy::centralCopyOf(int pedido)
{
    // An order that is no longer on this computer gives 0, the same as one without a copy.
    const std::optional<LocalOrder> order = readLocal(pedido);
    return order ? earlierCopies(*order).same : 0;
}

QString CentralOrderCopy::placeUnderCentralClient(LocalOrder &order, CentralClientMatch &clients)
{
    static const int clientColumn = columnOf(QStringLiteral("CAPPED"), QStringLiteral("CODIGOCLIENTE"));
    const CentralClient client = clients.of(order.header.at(clientColumn).toInt());
    // The header is changed only when a client was found; on a refusal the order keeps its local
    // code and must not be stored.
    if (client.refusal.isEmpty())
        order.header[clientColumn] = client.codigo;
    return client.refusal;
}

int CentralOrderCopy::copyOrder(int pedido)
{
    LocalOrder order = localOrder(pedido);
    // Refusals are thrown here, where copy() would collect them in its result.
    if (const QString refusal = localRefusal(order); !refusal.isEmpty())
        throw DbError(refusal);
    CentralClientMatch clients(m_local, m_central);
    if (const QString refusal = placeUnderCentralClient(order, clients); !refusal.isEmpty())
        throw DbError(refusal);
    // Stores without looking for earlier copies, so calling this twice makes two central orders. A
    // caller that minds asks centralCopyOf() first.
    return store(order, false).number;
}

QString CentralCopyResult::withoutCentralSwitchesNotice() const
{
    if (withoutCentralSwitches.isEmpty())
        return {};
    return QStringLiteral("PEDIDO(S) %1 GRAVADO(S) NA CENTRAL COM OS VALORES DESTE COMPUTADOR: NÃO HÁ O ARQUIVO DE "
                          "CADASTROS DA CENTRAL (%2) AO LADO DO BANCO DE PEDIDOS, E SEM ELE NÃO HÁ AS CHAVES DA CENTRAL")
        .arg(numberList(withoutCentralSwitches), databaseFileName(Database::MasterData));
}

CentralCopyResult CentralOrderCopy::copy(const QList<int> &orders)
{
    CentralCopyResult result;
    // One matcher serves the whole run, so orders of the same client look it up once.
    CentralClientMatch clients(m_local, m_central);
    for (int pedido : orders) {
        // Each order has its own try, so a database error in one is noted and the next still goes.
        // An order handled here ends as copied, skipped or failed.
        try {
            LocalOrder order = localOrder(pedido);
            if (const QString refusal = localRefusal(order); !refusal.isEmpty()) {
                result.failed << CentralCopyResult::Failed{pedido, refusal};
                continue;
            }
            if (const QString refusal = placeUnderCentralClient(order, clients); !refusal.isEmpty()) {
                result.failed << CentralCopyResult::Failed{pedido, refusal};
                continue;
            }
            // Only an order that came from the central office can replace one there. When its
            // original is not found, it goes on below as a new order.
            if (isCentralOrderMadeLocal(m_local, pedido) && replaceOwn(order, result))
                continue;
            // The earlier copy is looked for in the transaction that stores the order; the
            // question about a second copy is asked with no transaction open.
            Stored stored = store(order, true);
            if (stored.earlier.same != 0 || !stored.earlier.others.empty()) {
                // Without a copy of the same order the callback gets the first of the others,
                // which is the lowest number because the query sorts by it.
                const int held = stored.earlier.same != 0 ? stored.earlier.same : stored.earlier.others.front().pedido;
                const QString asked = question(pedido, stored.earlier);
                // No callback counts as No, and the order is listed as skipped, not as failed.
                if (!(confirmaSegundaCopia && confirmaSegundaCopia(pedido, held, asked))) {
                    result.skipped << pedido;
                    continue;
                }
                // The user has agreed, so the search is turned off; with it on, the same earlier
                // order would be found again and nothing stored.
                stored = store(order, false);
            }
            result.copied << CentralCopyResult::Copied{pedido, stored.number};
        } catch (const DbError &error) {
            result.failed << CentralCopyResult::Failed{pedido, error.message()};
        }
    }
    // Each order copied was worked out by the central office's switches where its master data
    // lies beside it; else it went as worked out here.
    if (!result.copied.isEmpty() && !m_masterData->connection()) {
        for (const CentralCopyResult::Copied &copied : result.copied)
            result.withoutCentralSwitches << copied.pedido;
    }
    return result;
}

} // namespace repquib
