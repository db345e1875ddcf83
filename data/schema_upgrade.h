#pragma once

#include <QStringList>

namespace repquib {

class TDMTab;

// Brings a database made by an earlier version up to the schema: each table added since
// (tablesAddedLater) is created where it is missing, and each text column widened since
// (columnsWidenedLater) is widened where the database holds it narrower, keeping its
// character set. The data stays as it is; each change is made and committed on its own.
// A database that already has them is left alone. Throws DbError and stops at the first
// change the engine refuses. Returns what was changed: table names, and "TABLE.COLUMN"
// for a widened column.
QStringList upgradeSchema(TDMTab &dm);

} // namespace repquib
