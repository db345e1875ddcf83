#pragma once

#include <QVariantMap>

namespace repquib {

class SharedQuery;
struct TableDef;

// Inserts one row naming no columns: one bound value per column in table order,
// null for the columns not given. Throws DbError.
void insertRow(SharedQuery &query, const TableDef &table, const QVariantMap &values);

// The same values under upper-case column names, as the engine reports them.
QVariantMap upperKeys(const QVariantMap &values);

} // namespace repquib
