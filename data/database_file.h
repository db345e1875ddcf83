#pragma once

#include <QString>

namespace repquib {

// Creates an empty Firebird database file (UTF8, dialect 3) through the in-process
// engine. Refuses to touch an existing file. Throws DbError naming the file.
void createDatabaseFile(const QString &path, const QString &user, const QString &password);

// Whether the engine that serves `target` (a file, or "server/port:file") answers that there is
// no database file at that place (neither the file nor, perhaps, its folder). Any other answer is
// false: the database is there, or the server or the account cannot be reached, or the file is
// no database. A server reached over TCP does not say why it could not open a file: there, a file
// it may not open counts as none too. Attaches, and detaches, once.
bool databaseFileMissing(const QString &target, const QString &user, const QString &password);

} // namespace repquib
