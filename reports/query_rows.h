#pragma once

#include "reports/report_rows.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace repquib {

class SharedQuery;

// Fields for the columns of a schema table, typed and as wide as the schema has them;
// names the table lacks and password columns are left out.
std::vector<FieldDef> schemaFields(const QString &table, const QStringList &columns);

// Appends every row of a query that passes its filter, field by field (a field the query
// lacks stays null), and leaves the query on its first row; progress sees each row's
// CODIGO.
void appendQueryRows(ReportRows &rows, SharedQuery &query, const RunProgress &progress = {});

} // namespace repquib
