#pragma once

#include "data/schema.h"

#include <QString>

namespace repquib {

// Creates the three databases of a new installation in one folder, with every table
// and the rows the system expects to find. Refuses when any of the files exists.
// Throws DbError.
void createFreshDatabases(const QString &folder);

// Creates every table of one database inside one transaction, then its seed rows.
// The connection must point at an empty database.
class FbConnection;
void createSchema(FbConnection &connection, Database db);

} // namespace repquib
