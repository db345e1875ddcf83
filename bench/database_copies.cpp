#include "bench/database_copies.h"

#include "bench/data_size.h"
#include "bench/raw_firebird.h"
#include "data/dmtab.h"
#include "data/fresh_databases.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace repquib::bench {

namespace {

constexpr Database kSet[] = {Database::Main, Database::MasterData, Database::Local};

QString databaseFolder(const QTemporaryDir &dir)
{
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder for the benchmark's databases");
    return dir.filePath(QStringLiteral("DadosFB"));
}

void copySet(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        throw std::runtime_error("no folder for the database copy");
    for (Database db : kSet) {
        const QString name = databaseFileName(db);
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            throw std::runtime_error("a database of the set cannot be copied");
    }
}

// The set of a new installation, made once for the whole run of the program: making it takes
// seconds of engine work. In a smoke run its databases write without waiting for the disk.
const QString &freshSet()
{
    static const QTemporaryDir dir;
    static const QString folder = [] {
        const QString made = databaseFolder(dir);
        createFreshDatabases(made);
        if (smallData()) {
            for (Database db : kSet) // the attachment turns the synchronous writes off in the file
                RawDatabase(QDir(made).filePath(databaseFileName(db)), RawDatabase::DiskWrites::WithoutWaiting);
        }
        return made;
    }();
    return folder;
}

} // namespace

void makeFreshDatabases(const QString &folder)
{
    copySet(freshSet(), folder);
}

SeededDatabases::SeededDatabases(const std::function<void(TDMTab &)> &seed) : m_folder(databaseFolder(m_dir))
{
    makeFreshDatabases(m_folder);
    TDMTab dm;
    dm.useDatabasesIn(m_folder);
    seed(dm);
}

DatabaseCopy::DatabaseCopy(const SeededDatabases &seeded) : m_folder(databaseFolder(m_dir))
{
    copySet(seeded.folder(), m_folder);
}

QString DatabaseCopy::file(Database db) const
{
    return QDir(m_folder).filePath(databaseFileName(db));
}

AttachedCopy::AttachedCopy(const SeededDatabases &seeded) : databases(seeded)
{
    dm.useDatabasesIn(databases.folder());
    for (FbConnection *connection : {&dm.DalmorQuib, &dm.DalmorQuibTransFB, &dm.DalmorLocalFB})
        connection->open();
}

} // namespace repquib::bench
