#pragma once

#include "platform/file_copy.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace repquib {

class BackupDatabaseLock;
class FbConnection;

// Copies source into target (a temporary name); the plain byte copy unless a caller swaps it.
using DatabaseCopier = std::function<CopyResult(const QString &source, const QString &target, const ChunkCallback &)>;
DatabaseCopier plainDatabaseCopier();

// Freezes, for as long as it lives, the databases that these connections hold open among the
// given files, so that copies of them show one moment while the program goes on working.
// A connection that is closed, or whose file is not among them, is left alone.
class FrozenDatabases {
public:
    // problems gets one line for each database that could not be frozen.
    FrozenDatabases(const std::vector<FbConnection *> &connections, const QStringList &files, QStringList &problems);
    // Ends the locks that release() did not (their errors are then lost).
    ~FrozenDatabases();
    FrozenDatabases(const FrozenDatabases &) = delete;
    FrozenDatabases &operator=(const FrozenDatabases &) = delete;

    // Ends every lock; the errors of those whose changes could not be merged back.
    QStringList release();

private:
    std::vector<std::unique_ptr<BackupDatabaseLock>> m_locks;
};

// Copies a database file, frozen or not in use, to a temporary name, compares the copy with its
// source byte for byte and clears the copy's freeze mark, so that it opens as an ordinary
// database. The temporary file is left to the caller, whatever the outcome.
CopyResult copyDatabaseToTemporary(const QString &source, const QString &temporary, const DatabaseCopier &copier,
                                   const ChunkCallback &keepAlive);

} // namespace repquib
