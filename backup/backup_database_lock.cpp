/*
 * Puts a Firebird database into backup mode for the lifetime of an object and takes it out again.
 * The constructor reads the engine's backup state and starts the mode only if it is not already
 * on; release(), or the destructor as a fallback, ends it. Both statements run in a transaction of
 * their own over the caller's connection, which is kept by reference and must outlive the lock.
 */
#include "backup/backup_database_lock.h"

#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/statement.h"

namespace repquib {

namespace {

enum class EngineBackupState { Normal = 0, Locked = 1, Merging = 2 };

// An error of the engine, told with the database it came from.
DbError onDatabase(const FbConnection &connection, const DbError &error)
{
    return DbError(QStringLiteral("%1: %2").arg(connection.database(), error.message()));
}

EngineBackupState backupState(FbConnection &connection)
{
    connection.open();
    QVariant state;
    try {
        state = Statement(connection, QStringLiteral("select MON$BACKUP_STATE from MON$DATABASE")).scalar();
    } catch (const DbError &error) {
        throw onDatabase(connection, error);
    }
    // An invalid value would otherwise convert to 0 and pass for Normal.
    if (!state.isValid())
        throw DbError(QStringLiteral("%1: MON$DATABASE sem registro").arg(connection.database()));
    return static_cast<EngineBackupState>(state.toInt());
}

void runInTransaction(FbConnection &connection, const QString &statement)
{
    FbTransaction transaction(connection);
    try {
        Statement(connection, statement).exec();
    } catch (const DbError &error) {
        throw onDatabase(connection, error);
    }
    transaction.commit();
}

} // namespace

BackupDatabaseLock::BackupDatabaseLock(FbConnection &connection) : m_connection(connection)
{
    switch (backupState(m_connection)) {
    case EngineBackupState::Normal:
        runInTransaction(m_connection, QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
        break;
    // No BEGIN is sent, since the database is already in backup mode; the object still counts as
    // holding the lock, so its release ends it.
    case EngineBackupState::Locked:
        break;
    case EngineBackupState::Merging:
        throw DbError(QStringLiteral("%1: o banco de dados ainda está juntando as alterações de uma cópia anterior")
                          .arg(m_connection.database()));
    }
    m_held = true;
}

BackupDatabaseLock::~BackupDatabaseLock()
{
    if (!m_held)
        return;
    try {
        release();
    } catch (const DbError &) {
        // The lock stays on the file; the next copy takes it over and ends it.
    }
}

void BackupDatabaseLock::release()
{
    if (!m_held)
        return;
    // Cleared before the statement runs, so if END BACKUP throws, the destructor does not send it
    // a second time.
    m_held = false;
    runInTransaction(m_connection, QStringLiteral("ALTER DATABASE END BACKUP"));
}

} // namespace repquib
