/*
 * Creates a text file that lists the paths of three database files of one folder, and refuses to
 * replace a file already there.
 */
#include "app/arqdir_writer.h"

#include "data/db_error.h"
#include "data/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace repquib {

void writeArqDir(const QString &arqDirPath, const QString &databaseFolder)
{
    if (QFileInfo::exists(arqDirPath))
        throw DbError(QStringLiteral("O arquivo já existe e não será substituído: %1").arg(arqDirPath));
    // QSaveFile puts the text under its final name only at commit, so a failed write leaves no
    // half-written file.
    QSaveFile file(arqDirPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw DbError(QStringLiteral("Não foi possível gravar %1").arg(arqDirPath));
    const QDir folder(databaseFolder);
    // The order of this list is the order of the lines, and readers find each database by its line
    // number.
    for (Database db : {Database::Main, Database::MasterData, Database::Local})
        file.write(QFile::encodeName(QDir::toNativeSeparators(folder.filePath(databaseFileName(db)))) + '\n');
    if (!file.commit())
        throw DbError(QStringLiteral("Não foi possível gravar %1").arg(arqDirPath));
}

} // namespace repquib
