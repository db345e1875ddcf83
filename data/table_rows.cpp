/*
 * Inserts rows through a statement that binds one value per column in table order. insertRow()
 * turns named values into that order and hands them to insertRowValues(), which checks them, binds
 * them and runs the insert. Both take what they need to know of the table from a shape built on
 * first use and shared under a lock.
 */
#include "data/table_rows.h"

#include "data/column_widths.h"
#include "data/db_error.h"
#include "data/schema.h"
#include "data/shared_query.h"

#include <QHash>

#include <mutex>
#include <unordered_map>

namespace repquib {

namespace {

// Per table, its insert statement and the place of each column by upper-case name.
struct InsertShape {
    QString statement;
    QHash<QString, int> columns;
};

const InsertShape &insertShape(const TableDef &table)
{
    // Shapes are keyed by the address of the table and stay for the life of the process, so a
    // TableDef must keep its address and its columns once used here. The returned reference stays
    // good after the lock is released because an unordered_map does not move its elements when it
    // grows.
    static std::mutex guard;
    static std::unordered_map<const TableDef *, InsertShape> shapes;
    const std::lock_guard lock(guard);
    auto found = shapes.find(&table);
    if (found == shapes.end()) {
        InsertShape shape;
        shape.statement = positionalInsertStatement(table);
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            shape.columns.insert(table.columns[i].name.toUpper(), static_cast<int>(i));
        found = shapes.emplace(&table, std::move(shape)).first;
    }
    return found->second;
}

} // namespace

void insertRow(SharedQuery &query, const TableDef &table, const QVariantMap &values)
{
    const InsertShape &shape = insertShape(table);
    // Columns not named stay null. Keys that differ in case alone share a column, and the last in
    // map order wins: of NOME and nome, nome.
    std::vector<QVariant> byColumn(table.columns.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int column = shape.columns.value(it.key().toUpper(), -1);
        if (column < 0)
            throw DbError(QStringLiteral("%1: coluna %2 não existe").arg(table.name, it.key()));
        const ColumnDef &def = table.columns[static_cast<std::size_t>(column)];
        if (!fitsColumn(def, it.value()))
            throw DbError(overlongTextMessage(def.name, def.size));
        byColumn[static_cast<std::size_t>(column)] = it.value();
    }
    insertRowValues(query, table, byColumn);
}

void insertRowValues(SharedQuery &query, const TableDef &table, const std::vector<QVariant> &byColumn)
{
    if (byColumn.size() != table.columns.size())
        throw DbError(QStringLiteral("%1: %2 valores para %3 colunas").arg(table.name).arg(byColumn.size()).arg(table.columns.size()));
    // The values are all checked before the query is touched.
    for (std::size_t i = 0; i < byColumn.size(); ++i) {
        const ColumnDef &def = table.columns[i];
        if (!fitsColumn(def, byColumn[i]))
            throw DbError(overlongTextMessage(def.name, def.size));
    }
    // The same text keeps the statement prepared: one per table, however many rows.
    query.setSql(insertShape(table).statement);
    for (std::size_t i = 0; i < byColumn.size(); ++i)
        query.setParamAt(static_cast<int>(i), byColumn[i]);
    query.execSql();
}

QVariantMap upperKeys(const QVariantMap &values)
{
    QVariantMap out;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out.insert(it.key().toUpper(), it.value());
    return out;
}

} // namespace repquib
