#pragma once

namespace repquib {

class FbConnection;

// Freezes a database file so that it can be copied while the program keeps working: the
// engine writes the changes made meanwhile to a difference file and merges them back when
// the lock ends. A lock left by an interrupted copy is taken over and ended here.
class BackupDatabaseLock {
public:
    // Throws DbError when the engine refuses the lock.
    explicit BackupDatabaseLock(FbConnection &connection);
    // Ends the lock when release() did not (an error is then lost).
    ~BackupDatabaseLock();
    BackupDatabaseLock(const BackupDatabaseLock &) = delete;
    BackupDatabaseLock &operator=(const BackupDatabaseLock &) = delete;

    // Ends the lock; throws DbError when the engine cannot merge the changes back.
    void release();

private:
    FbConnection &m_connection;
    bool m_held = false;
};

} // namespace repquib
