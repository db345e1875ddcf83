/*
 * Swaps the contents of a local table for a new set of rows, deleting the old ones key by key and
 * then inserting the new. The caller's hooks can spare a key, clear detail rows first, store a row
 * in their own way or follow progress. replace() holds its own transaction, while replaceWithin()
 * relies on one the caller has open.
 */
#include "exchange/server_link/table_replacement.h"

#include "data/fb_connection.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/statement.h"
#include "data/table_rows.h"

namespace repquib {

namespace {

// Two columns A and B give "A = ? and B = ?", so the key values must be bound in the order of the
// columns.
QString keyCondition(const QStringList &keyColumns)
{
    QStringList parts;
    for (const QString &column : keyColumns)
        parts << column + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" and "));
}

} // namespace

// The keys are gathered in full before returning, so a caller can delete from the table without a
// select still running over it.
std::vector<QVariantList> keyList(FbConnection &db, const QString &table, const QStringList &keyColumns,
                                  const QString &condition, const QVariantList &values)
{
    QString sql = QStringLiteral("select distinct %1 from %2").arg(keyColumns.join(QStringLiteral(", ")), table);
    if (!condition.isEmpty())
        sql += QLatin1Char(' ') + condition;
    Statement select(db, sql);
    select.exec(values);
    std::vector<QVariantList> keys;
    while (select.next()) {
        QVariantList key;
        for (int column = 0; column < keyColumns.size(); ++column)
            key << select.value(column);
        keys.push_back(std::move(key));
    }
    return keys;
}

void deleteByKey(FbConnection &db, const QString &table, const QStringList &keyColumns, const QVariantList &key)
{
    Statement(db, QStringLiteral("delete from %1 where %2").arg(table, keyCondition(keyColumns))).exec(key);
}

TableReplacement::TableReplacement(FbConnection &db, const TableDef &table) : m_db(db), m_table(table) {}

void TableReplacement::replace(const std::vector<QVariantMap> &rows)
{
    FbTransaction transaction(m_db);
    replaceWithin(rows);
    transaction.commit();
}

void TableReplacement::replaceWithin(const std::vector<QVariantMap> &rows)
{
    // Every deletion comes before the first insert, so a new row may reuse the key of a deleted
    // one. The new rows are not compared with the keys that keep spares.
    for (const QVariantList &key : keyList(m_db, m_table.name, m_table.primaryKey)) {
        if (keep && keep(key))
            continue;
        // Detail rows have to go while their master row still exists, or a foreign key could
        // forbid its deletion.
        if (beforeDelete)
            beforeDelete(key);
        deleteByKey(m_db, m_table.name, m_table.primaryKey, key);
    }
    SharedQuery tableInsert(QStringLiteral("QSubstituiTabela"), m_db);
    for (const QVariantMap &row : rows) {
        if (insert)
            insert(row);
        else
            insertRow(tableInsert, m_table, row);
        if (afterInsert)
            afterInsert(row);
    }
}

} // namespace repquib
