#include "backup/backup_set.h"

#include "data/main_window_fields.h"
#include "data/schema.h"

#include <QDir>
#include <QFileInfo>

namespace repquib {

DatabaseFiles DatabaseFiles::fromFields(const MainWindowFields &fields)
{
    return {QDir(fields.GuardaCaminho).filePath(databaseFileName(Database::Main)),
            QDir(fields.GuardaCaminhoTrans).filePath(databaseFileName(Database::MasterData)),
            QDir(fields.GuardaCaminhoLocal).filePath(databaseFileName(Database::Local))};
}

QString backupSetName(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyyMMddHHmm"));
}

std::array<QString, 3> backupOrder(const DatabaseFiles &files)
{
    return {files.masterData, files.local, files.main};
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace repquib
