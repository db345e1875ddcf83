#pragma once

#include "data/schema.h"

#include <QString>

namespace repquib {

class FbConnection;

// The option string of a new computer: 70 switches "N", the backup reminder ("S", position 43) on.
QString defaultComputerFlags();

// The rows a new database must hold: the computer's option string, the own company
// and the backup-date row.
void insertSeedRows(FbConnection &connection, Database db);

} // namespace repquib
