/*
 * Builds and runs inserts that name no columns, so each value's position decides the column it
 * fills. A row given by names is first turned into a list in parameter order, and both ways end in
 * runNamedInsertValues, which checks the values against the table's schema before it touches the
 * query.
 */
#include "exchange/named_insert.h"

#include "data/column_widths.h"
#include "data/db_error.h"
#include "data/schema.h"
#include "data/shared_query.h"

#include <QHash>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace repquib {

// Table T with parameters A and B gives "insert into T values (:A, :B)".
QString namedInsertStatement(const QString &table, const QStringList &parameters)
{
    QStringList markers;
    markers.reserve(parameters.size());
    for (const QString &name : parameters)
        markers << QLatin1Char(':') + name;
    return QStringLiteral("insert into %1 values (%2)").arg(table, markers.join(QStringLiteral(", ")));
}

void runNamedInsert(SharedQuery &query, const QString &tableName, const QString &statement,
                    const QStringList &parameters, const QVariantMap &row)
{
    // Each parameter list is a static of its statement: its places by upper-case name are
    // worked out once.
    static std::mutex guard;
    // The key is the list's address, not its content. A caller must pass a list that outlives
    // every call and never changes; a temporary could leave its address to another list, which
    // would then get the wrong places.
    static std::unordered_map<const QStringList *, QHash<QString, int>> placesByList;
    const QHash<QString, int> *places = nullptr;
    {
        const std::lock_guard lock(guard);
        auto found = placesByList.find(&parameters);
        if (found == placesByList.end()) {
            QHash<QString, int> byName;
            for (qsizetype i = 0; i < parameters.size(); ++i)
                byName.insert(parameters[i].toUpper(), static_cast<int>(i));
            found = placesByList.emplace(&parameters, std::move(byName)).first;
        }
        // Used after the lock is released. This holds because an unordered_map does not move its
        // elements when it grows, and entries here are never changed or removed.
        places = &found->second;
    }
    std::vector<QVariant> values(static_cast<std::size_t>(parameters.size()));
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        // With parameters A and B, a row holding b = 5 and X = 1 gives an unset first value and 5
        // in the second; X has no place and is dropped.
        const int place = places->value(it.key().toUpper(), -1);
        if (place >= 0)
            values[static_cast<std::size_t>(place)] = it.value();
    }
    runNamedInsertValues(query, tableName, statement, values);
}

void runNamedInsertValues(SharedQuery &query, const QString &tableName, const QString &statement,
                          const std::vector<QVariant> &values)
{
    // The statement names no columns: parameter i fills column i. The table is looked up once
    // for a run of rows into it.
    thread_local QString lastName;
    // Kept per thread, so no lock is needed. The name is compared on each call, and the schema's
    // table must stay where it is between calls.
    thread_local const TableDef *lastTable = nullptr;
    if (!lastTable || tableName != lastName) {
        lastTable = &schemaTable(tableName);
        lastName = tableName;
    }
    const TableDef &table = *lastTable;
    // A count that differs would leave values without a column or columns without a value, so it
    // is refused here with both numbers.
    if (values.size() != table.columns.size())
        throw DbError(QStringLiteral("%1: %2 valores para %3 colunas").arg(tableName).arg(values.size()).arg(table.columns.size()));
    // Every value is checked before the query is closed, so a refused row leaves the query's
    // statement and parameters as they were.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ColumnDef &column = table.columns[i];
        if (!fitsColumn(column, values[i]))
            throw DbError(overlongTextMessage(column.name, column.size));
    }
    query.close();
    query.setSql(statement);
    for (std::size_t i = 0; i < values.size(); ++i)
        query.setParamAt(static_cast<int>(i), values[i]);
    query.execSql();
}

} // namespace repquib
