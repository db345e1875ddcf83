#include "bench/database_copies.h"

#include "data/schema.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace repquib::bench {

QString copyDatabaseSet(const QString &templateFolder, const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error("no folder for the database copy");
    for (Database db : {Database::Main, Database::MasterData, Database::Local}) {
        const QString name = databaseFileName(db);
        if (!QFile::copy(QDir(templateFolder).filePath(name), QDir(folder).filePath(name)))
            throw std::runtime_error("a database of the set cannot be copied");
    }
    return folder;
}

} // namespace repquib::bench
