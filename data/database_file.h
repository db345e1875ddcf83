#pragma once

#include <QString>

namespace repquib {

// Creates an empty Firebird database file (UTF8, dialect 3) through the in-process
// engine. Refuses to touch an existing file. Throws DbError naming the file.
void createDatabaseFile(const QString &path, const QString &user, const QString &password);

} // namespace repquib
