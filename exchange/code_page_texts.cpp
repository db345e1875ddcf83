/*
 * Restores texts that lost characters on the way through Windows-1252. heldRows reads stored rows
 * keyed by column name, the shape keepHeldTexts takes as its held side. keepHeldTexts then asks
 * standsForHeldText column by column and changes the received row in place.
 */
#include "exchange/code_page_texts.h"

#include "data/schema.h"
#include "data/shared_query.h"
#include "data/statement.h"
#include "platform/windows1252.h"

namespace repquib {

bool standsForHeldText(const QString &held, const QString &received)
{
    if (held == received)
        return false; // nothing to put back
    const QString carried = throughWindows1252(held);
    // A held "A→B" comes back as "A?B" and matches. When the trip gives just the composed form of
    // the held text, no character was lost and the received text stays.
    return carried == received && carried != held.normalized(QString::NormalizationForm_C);
}

void keepHeldTexts(const TableDef &table, QVariantMap &received, const QVariantMap &held)
{
    for (const ColumnDef &column : table.columns) {
        if (column.type != ColumnType::Varchar && column.type != ColumnType::TextBlob)
            continue;
        const auto at = received.find(column.name);
        const QVariant heldValue = held.value(column.name);
        // A received null stays null; the held text does not fill it.
        if (at == received.end() || at->isNull() || heldValue.isNull())
            continue;
        const QString heldText = SharedQuery::textOf(heldValue);
        if (standsForHeldText(heldText, SharedQuery::textOf(*at)))
            *at = heldText;
    }
}

std::vector<QVariantMap> heldRows(FbConnection &db, const TableDef &table, const QString &condition,
                                  const QVariantList &values)
{
    // Names from the schema, never from outside.
    Statement select(db, QStringLiteral("select %1 from %2 %3")
                             .arg(table.columnNames().join(QStringLiteral(", ")), table.name, condition));
    select.exec(values);
    std::vector<QVariantMap> rows;
    while (select.next()) {
        QVariantMap row;
        // Values are read by position, so the select list must keep the order of table.columns.
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            row.insert(table.columns[i].name, select.value(static_cast<int>(i)));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace repquib
