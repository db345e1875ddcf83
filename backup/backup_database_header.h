#pragma once

#include "platform/file_copy.h"

#include <QString>

namespace repquib {

// What the header page of a Firebird database file says about a physical backup lock.
enum class BackupLockState {
    Normal,
    Locked,  // frozen for a file copy; changes go to a difference file
    Merging, // the difference file is being merged back
    NotADatabase,
};

BackupLockState backupLockState(const QString &databaseFile);

// A file copied while its database was locked still says so in its header, and the engine
// then looks for a difference file that the copy does not have. This clears the mark, as the
// engine's own fix-up of such copies does. A file that is not a database is refused.
CopyResult clearBackupLock(const QString &databaseFile);

} // namespace repquib
