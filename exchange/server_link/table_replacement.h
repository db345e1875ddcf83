#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace repquib {

class FbConnection;
struct TableDef;

// The keys of the rows of a table that a condition selects ("where ..." with "?" markers, or
// empty for all), read once, each as the values of the key columns in their order.
std::vector<QVariantList> keyList(FbConnection &db, const QString &table, const QStringList &keyColumns,
                                  const QString &condition = {}, const QVariantList &values = {});

// Deletes the rows of a table with one key.
void deleteByKey(FbConnection &db, const QString &table, const QStringList &keyColumns, const QVariantList &key);

// Replaces every local row of one table by the rows fetched from elsewhere: the local keys are
// read once, each is deleted, then every new row is inserted, all in one transaction. Throws
// DbError, and the table is then left as it was.
class TableReplacement {
public:
    TableReplacement(FbConnection &db, const TableDef &table);

    // Whether a local key stays: its rows are neither deleted nor replaced. Unset, none stays.
    std::function<bool(const QVariantList &key)> keep;
    // Runs inside the transaction before a local key is deleted (its rows' own detail rows).
    std::function<void(const QVariantList &key)> beforeDelete;
    // Stores one row inside the transaction; when unset, the table's insert naming no columns,
    // bound by column name. Tables with an insert of their own (the received clients) set it.
    std::function<void(const QVariantMap &row)> insert;
    // Runs after each row inserted (progress).
    std::function<void(const QVariantMap &row)> afterInsert;

    // In a transaction of its own.
    void replace(const std::vector<QVariantMap> &rows);
    // Inside the transaction the caller holds on the table's database (it may span another
    // database too), which the caller commits.
    void replaceWithin(const std::vector<QVariantMap> &rows);

private:
    FbConnection &m_db;
    const TableDef &m_table;
};

} // namespace repquib
