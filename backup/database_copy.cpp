/*
 * Makes a copy of a database file that opens normally even if the original was in use.
 * FrozenDatabases takes a BackupDatabaseLock through an open connection for each file that has
 * one, and copyDatabaseToTemporary() then copies, compares and unmarks the result. The locks have
 * to be held while the copying runs, and release() afterwards reports what the destructor would
 * swallow.
 */
#include "backup/database_copy.h"

#include "backup/backup_database_header.h"
#include "backup/backup_database_lock.h"
#include "data/db_error.h"
#include "data/fb_connection.h"

#include <QFileInfo>

namespace repquib {

namespace {

bool sameFileOnDisk(const QString &a, const QString &b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    // canonicalFilePath() is empty for a missing file, so without the first test two missing files
    // would count as the same one.
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

} // namespace

DatabaseCopier plainDatabaseCopier()
{
    return [](const QString &source, const QString &target, const ChunkCallback &onChunk) {
        return copyFileContents(source, target, onChunk);
    };
}

FrozenDatabases::FrozenDatabases(const std::vector<FbConnection *> &connections, const QStringList &files,
                                 QStringList &problems)
{
    for (const QString &file : files) {
        for (FbConnection *connection : connections) {
            if (!connection->isOpen() || !sameFileOnDisk(connection->database(), file))
                continue;
            try {
                m_locks.push_back(std::make_unique<BackupDatabaseLock>(*connection));
            } catch (const DbError &error) {
                problems << QStringLiteral("%1: o banco de dados não pôde ser preparado para a cópia (%2)")
                                .arg(QFileInfo(file).fileName(), error.message());
            }
            // One matching connection is enough for a file, even when its lock failed, so a second
            // connection to it adds neither another lock nor another problem line.
            break;
        }
    }
}

FrozenDatabases::~FrozenDatabases() = default;

QStringList FrozenDatabases::release()
{
    QStringList errors;
    for (const std::unique_ptr<BackupDatabaseLock> &lock : m_locks) {
        // Caught for each lock separately, so one failure does not keep the remaining databases
        // frozen.
        try {
            lock->release();
        } catch (const DbError &error) {
            errors << error.message();
        }
    }
    m_locks.clear();
    return errors;
}

CopyResult copyDatabaseToTemporary(const QString &source, const QString &temporary, const DatabaseCopier &copier,
                                   const ChunkCallback &keepAlive)
{
    CopyResult result = copier(source, temporary, keepAlive);
    if (!result.ok)
        return result;
    // Compared before the header is changed, because clearing the mark can make the copy differ
    // from its source.
    if (!sameContents(source, temporary, keepAlive))
        return CopyResult::failure(QStringLiteral("a cópia difere do original"));
    // A copy taken from a frozen file still says so in its header.
    return clearBackupLock(temporary);
}

} // namespace repquib
