#pragma once

#include "platform/file_copy.h"

#include <QString>

namespace repquib {

// How far a database file is read before it is trusted.
enum class DatabaseCheck {
    Open,     // the engine attaches it and reads the named table
    AllTables // also reads every row of every table, so that missing or garbled pages show
};

// Opens a database file with the engine, on a connection of its own, and reads it; the file
// is refused with its name and the reason when it is cut short, is not a database, or the
// engine cannot read it. knownTable, when given, must be a table of that database. The
// engine may write to the file (an attachment stamps its header), so check copies only.
CopyResult checkDatabaseFile(const QString &path, const QString &knownTable, DatabaseCheck depth);

} // namespace repquib
