#pragma once

#include "data/service_manager.h"

#include <QString>

namespace repquib {

// The engine's backup of a database file (as gbak makes it, through the in-process engine's
// service manager): the rows as they stand, their table definitions and nothing else, no old
// version of a row and no byte of a deleted one. The database keeps its garbage (nothing in it
// changes). Returns the engine's account of why it failed; empty when it went through. When `stop`
// asks first, the backup is left to the engine as a kill would leave it (engineWorkLeftRunning()),
// unfinished, and this says so.
QString backUpDatabase(const QString &database, const QString &backupFile, const ServiceStop &stop = {});

// Makes a new database file from such a backup; the file must not exist. Returns why it failed;
// empty when it went through. `stop` as for the backup.
QString restoreDatabase(const QString &backupFile, const QString &database, const ServiceStop &stop = {});

} // namespace repquib
