/*
 * Saves the texts of order rows about to be replaced and puts them into the rows that replace
 * them. read() must run for a copy while its rows are still in the database; the restore methods
 * then work from memory alone. The copy's number links the two steps, and a row without a
 * counterpart is left as it came.
 */
#include "exchange/held_order_texts.h"

#include "data/schema.h"
#include "data/shared_query.h"
#include "exchange/code_page_texts.h"

#include <initializer_list>

namespace repquib {

namespace {

const TableDef &tableOf(const char *name)
{
    return schemaTable(QLatin1String(name));
}

// The name of a table's column as the rows carry it.
QString columnName(const TableDef &table, const char *column)
{
    // Rows are keyed by the schema's spelling and QVariantMap keys are case-sensitive, so the name
    // is taken from the schema. The column must exist in the table, as the result is used
    // unchecked.
    return table.column(QLatin1String(column))->name;
}

// Whether two rows hold the same whole numbers in the columns given.
bool sameNumbers(const QVariantMap &a, const QVariantMap &b, const TableDef &table, std::initializer_list<const char *> columns)
{
    for (const char *column : columns) {
        const QString name = columnName(table, column);
        // A missing or null value reads as 0, so it equals a stored 0.
        if (a.value(name).toInt() != b.value(name).toInt())
            return false;
    }
    return true;
}

// Whether a held text is the received one, whole or as the code page carries it.
bool sameText(const QVariant &held, const QVariant &received)
{
    const QString heldText = SharedQuery::textOf(held);
    const QString receivedText = SharedQuery::textOf(received);
    // Plain equality would miss a key text that the code page changed on its way. The held text
    // goes first, the received one second.
    return heldText == receivedText || standsForHeldText(heldText, receivedText);
}

} // namespace

HeldOrderTexts::HeldOrderTexts(FbConnection &main) : m_main(main) {}

void HeldOrderTexts::read(int copy)
{
    const QString ofTheOrder = QStringLiteral("where PEDIDO = ?");
    Copy rows;
    std::vector<QVariantMap> headers = heldRows(m_main, tableOf("CAPPED"), ofTheOrder, {copy});
    // A copy without a header row keeps an empty map, which restoreHeader takes as nothing to
    // restore.
    if (!headers.empty())
        rows.header = std::move(headers.front());
    rows.items = heldRows(m_main, tableOf("IMPPED"), ofTheOrder, {copy});
    rows.itemDiscounts = heldRows(m_main, tableOf("PERMUL"), ofTheOrder, {copy});
    // Stored only after all three reads succeeded, so an error leaves m_copies unchanged. Reading
    // the same copy again replaces its earlier rows.
    m_copies.insert(copy, std::move(rows));
}

void HeldOrderTexts::restoreHeader(QVariantMap &row, int copy) const
{
    const auto held = m_copies.constFind(copy);
    if (held != m_copies.constEnd() && !held->header.isEmpty())
        keepHeldTexts(tableOf("CAPPED"), row, held->header);
}

void HeldOrderTexts::restoreItem(QVariantMap &row, int copy) const
{
    static const TableDef &impped = tableOf("IMPPED");
    const auto held = m_copies.constFind(copy);
    if (held == m_copies.constEnd())
        return;
    for (const QVariantMap &item : held->items) {
        // All five numbers must agree: a held row with ITEM 2 does not serve a received row with
        // ITEM 3, even if the other four are equal. The first match ends the search.
        if (sameNumbers(item, row, impped, {"FORNECEDOR", "CLASSE", "SEQUSUARIO", "SEQ", "ITEM"})) {
            keepHeldTexts(impped, row, item);
            return;
        }
    }
}

void HeldOrderTexts::restoreItemDiscount(QVariantMap &row, int copy) const
{
    static const TableDef &permul = tableOf("PERMUL");
    static const QString produto = columnName(permul, "PRODUTO");
    static const QString cor = columnName(permul, "COR");
    const auto held = m_copies.constFind(copy);
    if (held == m_copies.constEnd())
        return;
    for (const QVariantMap &discount : held->itemDiscounts) {
        // Product and colour are texts, so they are compared through sameText, while ITEM and SEQ
        // are compared as numbers.
        if (sameNumbers(discount, row, permul, {"ITEM", "SEQ"}) && sameText(discount.value(produto), row.value(produto))
            && sameText(discount.value(cor), row.value(cor))) {
            keepHeldTexts(permul, row, discount);
            return;
        }
    }
}

} // namespace repquib
