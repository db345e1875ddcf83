#include "backup/database_rewrite.h"

#include "backup/database_file_check.h"
#include "backup/restore_database_files.h"
#include "data/database_backup.h"

#include <QFile>
#include <QFileInfo>

namespace repquib {

QString rewriteBackupNameOf(const QString &target)
{
    return target + QStringLiteral(".reescrita");
}

DatabaseRewriteOutcome rewriteDatabaseFile(const QString &path, const QString &knownTable, const SwapStepHook &hook)
{
    if (!QFileInfo(path).isFile())
        return {CopyResult::failure(QStringLiteral("%1: arquivo não encontrado").arg(path))};
    const QString backup = rewriteBackupNameOf(path);
    QFile::remove(backup); // left by a rewrite cut short
    const TemporaryFileGuard removeBackup(backup);
    if (const QString why = backUpDatabase(path, backup); !why.isEmpty())
        return {CopyResult::failure(QStringLiteral("%1: a cópia do banco de dados para reescrevê-lo falhou (%2)")
                                        .arg(path, why))};

    const auto restore = [&](const QString &staged) {
        QFile::remove(staged); // the engine makes the file, and refuses one that exists
        if (const QString why = restoreDatabase(backup, staged); !why.isEmpty())
            return CopyResult::failure(QStringLiteral("%1: o banco de dados não pôde ser reescrito (%2)").arg(path, why));
        if (!QFile::setPermissions(staged, QFileInfo(path).permissions()))
            return CopyResult::failure(QStringLiteral("%1: as permissões do arquivo não puderam ser mantidas").arg(path));
        return checkSameRows(path, staged);
    };
    DatabaseFilesReplacement replacement({DatabaseFilesReplacement::Entry(path, knownTable, restore)});
    if (!replacement.stage())
        return {replacement.staged().front()};
    replacement.setStepHook(hook);
    const CopyResult swapped = replacement.commit();
    return {swapped, replacement.leftForRecovery()};
}

} // namespace repquib
