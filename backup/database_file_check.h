#pragma once

#include "platform/file_copy.h"

#include <QString>

#include <functional>

namespace repquib {

// Opens a database file with the engine, on a connection of its own, and reads its known
// table; the file is refused with its name and the reason when it is cut short, is not a
// database, or the engine cannot read it. knownTable, when given, must be a table of that
// database. The engine may write to the file (an attachment stamps its header), so check
// copies only. A file that must be sound page by page also goes through the engine's full
// validation (databaseValidationProblems).
CopyResult checkDatabaseFile(const QString &path, const QString &knownTable);

// Refuses a copy made table by table (restored from a backup) unless each table of the original
// holds as many rows in the copy, naming the first that differs. Both files are opened with the
// engine, so neither may be open elsewhere. Counting a big database takes a while: `stop` is asked
// before each table, and when it answers true the copy is refused unchecked.
CopyResult checkSameRows(const QString &original, const QString &copy, const std::function<bool()> &stop = {});

} // namespace repquib
