#pragma once

#include <QVariantMap>

namespace repquib {

class SharedQuery;
struct TableDef;

// Inserts one row naming no columns: one bound value per column in table order,
// null for the columns not given. Throws DbError.
void insertRow(SharedQuery &query, const TableDef &table, const QVariantMap &values);

} // namespace repquib
