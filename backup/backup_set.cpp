/*
 * Maps each kind of database to its live path and to a table that can be read to probe it, and
 * builds the names of backup sets and files.
 */
#include "backup/backup_set.h"

#include "data/dmtab.h"

#include <QFileInfo>

namespace repquib {

DatabaseFiles DatabaseFiles::fromConnections(const TDMTab &dm)
{
    return {dm.DalmorQuib.database(), dm.DalmorQuibTransFB.database(), dm.DalmorLocalFB.database()};
}

const QString &DatabaseFiles::path(Database db) const
{
    switch (db) {
    case Database::MasterData:
        return masterData;
    case Database::Local:
        return local;
    case Database::Main:
        break;
    }
    return main;
}

QString backupSetName(const QDateTime &moment)
{
    // A copy started at 14:07 gets a name ending in "1407"; the fixed width makes name order the
    // order in time, and two copies started in the same minute get the same name.
    return moment.toString(QStringLiteral("yyyyMMddHHmm"));
}

QString knownTableOf(Database db)
{
    switch (db) {
    case Database::MasterData:
        return QStringLiteral("VENDEDOR");
    case Database::Local:
        return QStringLiteral("PARRAMETRO");
    case Database::Main:
        break;
    }
    return QStringLiteral("CLIENTE");
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace repquib
