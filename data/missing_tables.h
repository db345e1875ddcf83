#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace repquib {

class SharedQuery;
class TDMTab;

// A table that functions of the system need and an older database may lack: the
// query whose open proves it exists and the query of the same database that creates it.
struct StartupTable {
    QString table;
    SharedQuery *check = nullptr;
    SharedQuery *create = nullptr;
};

// The fifteen tables in the order they are checked.
std::vector<StartupTable> startupTables(TDMTab &dm);

// Creates one table from its definition (CriaTabela...); a new CONCOP gets its one row.
void createStartupTable(const StartupTable &entry);

// Opens each check query with its built-in statement and creates the tables whose
// open fails. A creation that fails throws DbError and stops the checks there.
// Returns the names of the tables created.
QStringList createMissingTables(TDMTab &dm);

// Creates in an older database the tables this program keeps besides the fifteen above (the
// marks of the orders received from the central office, PEDCEN), each in its own transaction.
// A creation that fails throws DbError. Returns the names of the tables created.
QStringList createMissingAddedTables(TDMTab &dm);

// Adds to an older database the indexes its lists sort by. An index of the same
// name, or one on the same columns of the table in the same direction, is left as it is; so
// is a table the database lacks. Each index is built and committed on its own; when
// stopRequested answers true between two of them, the rest is left for the next start. A
// creation that fails throws DbError. Returns the names of the indexes created.
QStringList createMissingIndexes(TDMTab &dm, const std::function<bool()> &stopRequested = {});

} // namespace repquib
