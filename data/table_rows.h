#pragma once

#include <QVariantMap>

#include <vector>

namespace repquib {

class SharedQuery;
struct TableDef;

// Inserts one row naming no columns: one bound value per column in table order,
// null for the columns not given. Throws DbError.
void insertRow(SharedQuery &query, const TableDef &table, const QVariantMap &values);
// The same with the values already in the table's column order, one per column.
void insertRowValues(SharedQuery &query, const TableDef &table, const std::vector<QVariant> &byColumn);

// The same values under upper-case column names, as the engine reports them.
QVariantMap upperKeys(const QVariantMap &values);

} // namespace repquib
