/*
 * Finds the orders already stored for a sender's number and sales person, tells whether a received
 * order equals a stored one, and gathers what a replacement has to carry over. find, findAll and
 * findOwn give an EarlierImport; its order number goes to holdsSame, and the whole of it to
 * keptOnReplace. Both read LANCADO of the stored header and share the lists of posting columns:
 * what the comparison ignores as posting data is what a replacement keeps. The look-ups share one
 * set of statements, each closed after use so that the next call can run it again. The database is
 * only read.
 */
#include "exchange/earlier_import.h"

#include "data/dmtab.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/statement.h"
#include "exchange/received_order_figures.h"
#include "orders/money_text.h"
#include "orders/order_in_use.h"
#include "orders/order_packet_rows.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace repquib {

namespace {

// Header columns that are the central office's own, not the sender's; once the order is
// posted, what the posting wrote too.
QStringList earlierImportOwnColumns(bool posted)
{
    QStringList own{QStringLiteral("PEDIDO"), QStringLiteral("PEDIDOREP"), QStringLiteral("PEDIDOVENDEDOR"),
                    QStringLiteral("SEL"), QStringLiteral("BORDERO"), QStringLiteral("TABIND")};
    own << orderPostingColumns();
    // Until the order is posted these columns still count: a different DATAPROGRAMACAO makes an
    // unposted order another one, but not a posted one.
    if (posted)
        own << orderPostingWrites();
    return own;
}

// Whether an order as stored has been posted (open or closed for posting).
bool earlierImportPosted(const QVariantMap &header)
{
    // A null LANCADO reads as 0, so it counts as not posted.
    return header.value(QStringLiteral("LANCADO")).toInt() != 0;
}

// A value as comparable text: numbers to four decimals (what the engine keeps of money),
// texts and text blobs as text, a null apart from every value.
QString comparableValue(const ColumnDef &column, const QVariant &value)
{
    // The control character keeps a null apart from an empty text and from a zero.
    if (value.isNull())
        return QStringLiteral("\x01");
    switch (column.type) {
    case ColumnType::Integer: return QString::number(value.toLongLong());
    case ColumnType::Float:
    case ColumnType::Money:
    // Rounding first and printing a fixed four decimals makes 10.00004 and 10 both "10.0000", so
    // noise in the floating point does not tell two orders apart.
    case ColumnType::Decimal: return QString::number(std::round(value.toDouble() * 1e4) / 1e4, 'f', 4);
    case ColumnType::Date:
    // The time of day is dropped: two timestamps of one day compare equal.
    case ColumnType::Timestamp: return value.toDate().toString(Qt::ISODate);
    default: return SharedQuery::textOf(value);
    }
}

// A row as one text of the table's columns, those set aside apart.
QString comparableRow(const TableDef &table, const QVariantMap &row, const QStringList &setAside)
{
    QStringList values;
    for (const ColumnDef &column : table.columns) {
        // The set-aside lists and the row's keys have to be in upper case. A column the row lacks
        // reads as null, so it equals a stored null.
        const QString name = column.name.toUpper();
        if (!setAside.contains(name))
            values << comparableValue(column, row.value(name));
    }
    return values.join(QLatin1Char('\x02'));
}

// The rows of a table as comparable texts of every column but the order's number (the
// first) and those set aside, in a fixed order.
QStringList comparableRows(const TableDef &table, const std::vector<QVariantList> &rows, const QStringList &setAside)
{
    QStringList texts;
    for (const QVariantList &row : rows) {
        QStringList values;
        // Starts at 1 because the order's number differs between the sender's copy and the stored
        // one. The rows are read by position, in the table definition's order.
        for (std::size_t i = 1; i < table.columns.size(); ++i) {
            if (!setAside.contains(table.columns[i].name.toUpper()))
                values << comparableValue(table.columns[i], row.value(static_cast<qsizetype>(i)));
        }
        texts << values.join(QLatin1Char('\x02'));
    }
    // Sorting makes the order of the rows irrelevant, while repeated rows still count: A, A, B
    // differs from A, B, B.
    texts.sort();
    return texts;
}

} // namespace

const QStringList &orderPostingColumns()
{
    static const QStringList columns{QStringLiteral("VALORENTREGUE"), QStringLiteral("VALORCOMISSAO"),
                                     QStringLiteral("SALDOPEDIDO"),   QStringLiteral("SALDOCOMISSAO"),
                                     QStringLiteral("COMISSAOVENDEDOR"), QStringLiteral("COMISSAOPAGAVENDEDOR"),
                                     QStringLiteral("LANCADO")};
    return columns;
}

const QStringList &orderPostingWrites()
{
    static const QStringList columns{QStringLiteral("PERCOMREP"), QStringLiteral("PERCOMVEN"),
                                     QStringLiteral("DATAPROGRAMACAO"), QStringLiteral("CONDICAOPAGAMENTO")};
    return columns;
}

double openOrderBalance(double valorPedido, double valorEntregue)
{
    // An order of 100.00 with 30.50 delivered leaves 69.50; with 120.00 delivered it leaves 0, not
    // -20.00.
    return std::max(0.0, roundMoney(roundCents(valorPedido) - valorEntregue));
}

// The queries that one EarlierImports object runs again for each order. The three look-ups select
// the same four columns in the same order, because their rows are read by position. A null
// CODIGOVENDEDOR is matched as sales person 0.
struct EarlierImports::Statements {
    explicit Statements(FbConnection &main)
        : first(main, QStringLiteral("select first 1 PEDIDO, VALORPEDIDO, SEL, CODIGOCLIENTE from CAPPED where PEDIDOVENDEDOR = ? "
                                     "and coalesce(CODIGOVENDEDOR, 0) = ? order by PEDIDO")),
          all(main, QStringLiteral("select PEDIDO, VALORPEDIDO, SEL, CODIGOCLIENTE from CAPPED where PEDIDOVENDEDOR = ? "
                                   "and coalesce(CODIGOVENDEDOR, 0) = ? order by PEDIDO")),
          own(main, QStringLiteral("select PEDIDO, VALORPEDIDO, SEL, CODIGOCLIENTE from CAPPED where PEDIDO = ? "
                                   "and coalesce(CODIGOVENDEDOR, 0) = ?")),
          header(main, QStringLiteral("select * from CAPPED where PEDIDO = ?")),
          items(main, QStringLiteral("select * from IMPPED where PEDIDO = ?")),
          itemDiscounts(main, QStringLiteral("select * from PERMUL where PEDIDO = ?")),
          orderDiscounts(main, QStringLiteral("select * from PERMULFIN where PEDIDO = ?"))
    {
    }

    // The rows of a table of the order, in column order.
    static std::vector<QVariantList> rowsOf(Statement &select, const TableDef &table, int pedido)
    {
        // The selects use "*" and are read by position, so the database's column order must be
        // that of the table definition; a column out of place would put values under the wrong
        // names.
        select.exec({pedido});
        std::vector<QVariantList> rows;
        while (select.next()) {
            QVariantList row;
            for (std::size_t i = 0; i < table.columns.size(); ++i)
                row << select.value(static_cast<int>(i));
            rows.push_back(std::move(row));
        }
        select.close();
        return rows;
    }

    // The first row of a look-up of one order, if any.
    static std::optional<EarlierImport> found(Statement &lookup, const QVariantList &values)
    {
        lookup.exec(values);
        std::optional<EarlierImport> found;
        // Only the first row is taken. For the look-up by sender's number the sort by PEDIDO makes
        // it the lowest stored order number.
        if (lookup.next())
            found = EarlierImport{lookup.value(0).toInt(), roundMoney(lookup.number(1)),
                                  lookup.value(2).toString() == OrderInUseMark::kInUse, lookup.value(3).toInt()};
        lookup.close();
        return found;
    }

    Statement first;
    Statement all;
    Statement own;
    Statement header;
    Statement items;
    Statement itemDiscounts;
    Statement orderDiscounts;
};

EarlierImports::EarlierImports(TDMTab &dm) : EarlierImports(dm.DalmorQuib) {}

EarlierImports::EarlierImports(FbConnection &main) : m(std::make_unique<Statements>(main)) {}

// Defined here, where Statements is complete, because the unique_ptr needs the whole type to
// delete it.
EarlierImports::~EarlierImports() = default;

std::optional<EarlierImport> EarlierImports::find(int senderNumber, int salesPerson)
{
    // With 0 the query would match stored orders that have 0 in PEDIDOVENDEDOR, which say nothing
    // of the sender's number.
    if (senderNumber == 0)
        return std::nullopt;
    return Statements::found(m->first, {senderNumber, salesPerson});
}

std::vector<EarlierImport> EarlierImports::findAll(int senderNumber, int salesPerson)
{
    std::vector<EarlierImport> all;
    if (senderNumber == 0)
        return all;
    m->all.exec({senderNumber, salesPerson});
    // Gives every match in order of PEDIDO, where find stops at the first, so a caller can see
    // when one sender's number was stored more than once.
    while (m->all.next())
        all.push_back(EarlierImport{m->all.value(0).toInt(), roundMoney(m->all.number(1)),
                                    m->all.value(2).toString() == OrderInUseMark::kInUse, m->all.value(3).toInt()});
    m->all.close();
    return all;
}

std::optional<EarlierImport> EarlierImports::findOwn(int pedido, int salesPerson)
{
    if (pedido == 0)
        return std::nullopt;
    std::optional<EarlierImport> found = Statements::found(m->own, {pedido, salesPerson});
    // Marks that the match came from PEDIDO itself and not from PEDIDOVENDEDOR; keptOnReplace
    // reads this mark, so the result has to reach it unchanged.
    if (found)
        found->ownNumber = true;
    return found;
}

// Compares the header first, then items, item discounts and order discounts, and stops at the
// first difference. The figures argument chooses which calculated columns are ignored in each
// table; with AsSent none are on that account.
bool EarlierImports::holdsSame(int pedido, const ReceivedOrderRows &rows, StoredFigures figures)
{
    const auto workedOutColumns = [figures](const QString &table) {
        switch (figures) {
        case StoredFigures::AsSent: return QStringList();
        case StoredFigures::WorkedOut: return receivedFigureColumns(table);
        case StoredFigures::WorkedOutFromCopy: return copiedFigureColumns(table);
        }
        return QStringList();
    };
    const TableDef &capped = schemaTable(QStringLiteral("CAPPED"));
    const std::vector<QVariantList> stored = Statements::rowsOf(m->header, capped, pedido);
    // An order number that is not stored gives no row and so is never the same.
    if (stored.size() != 1)
        return false;
    const QVariantMap header = order_packet_rows::columnMap(capped, stored.front());
    // Figures worked out by the switches of the computer that stored them are left aside: what
    // was typed makes them.
    const QStringList setAside =
        earlierImportOwnColumns(earlierImportPosted(header)) + workedOutColumns(QStringLiteral("CAPPED"));
    if (comparableRow(capped, header, setAside) != comparableRow(capped, rows.header, setAside))
        return false;
    const auto same = [&](Statement &select, const char *table, const std::vector<QVariantList> &received) {
        const TableDef &def = schemaTable(QLatin1String(table));
        const QStringList figures = workedOutColumns(def.name);
        const std::vector<QVariantList> held = Statements::rowsOf(select, def, pedido);
        // The count is compared first, which spares building the texts when the numbers of rows
        // already differ.
        return held.size() == received.size()
            && comparableRows(def, held, figures) == comparableRows(def, received, figures);
    };
    return same(m->items, "IMPPED", rows.items) && same(m->itemDiscounts, "PERMUL", rows.itemDiscounts)
        && same(m->orderDiscounts, "PERMULFIN", rows.orderDiscounts);
}

// Gives the stored values, by column name, that belong to this side and that the received header
// cannot supply. An order no longer stored gives an empty map.
QVariantMap EarlierImports::keptOnReplace(const EarlierImport &earlier)
{
    const TableDef &capped = schemaTable(QStringLiteral("CAPPED"));
    const std::vector<QVariantList> stored = Statements::rowsOf(m->header, capped, earlier.pedido);
    QVariantMap kept;
    if (stored.empty())
        return kept;
    const QVariantMap header = order_packet_rows::columnMap(capped, stored.front());
    kept.insert(QStringLiteral("PEDIDOREP"), header.value(QStringLiteral("PEDIDOREP")));
    // An order found by its own number keeps the PEDIDOVENDEDOR it has; for one found by the
    // sender's number the column is left out of the map.
    if (earlier.ownNumber)
        kept.insert(QStringLiteral("PEDIDOVENDEDOR"), header.value(QStringLiteral("PEDIDOVENDEDOR")));
    QStringList columns = orderPostingColumns();
    // Before posting, the received values of these columns are the valid ones, so the stored ones
    // are kept only once LANCADO is not 0.
    if (earlierImportPosted(header))
        columns << orderPostingWrites();
    for (const QString &column : columns)
        kept.insert(column, header.value(column));
    return kept;
}

} // namespace repquib
