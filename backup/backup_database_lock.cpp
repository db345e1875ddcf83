#include "backup/backup_database_lock.h"

#include "data/db_error.h"
#include "data/fb_connection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace repquib {

namespace {

enum class EngineBackupState { Normal = 0, Locked = 1, Merging = 2 };

EngineBackupState backupState(FbConnection &connection)
{
    connection.open();
    QSqlQuery query(connection.sqlDatabase());
    if (!query.exec(QStringLiteral("select MON$BACKUP_STATE from MON$DATABASE")) || !query.next())
        throw DbError(QStringLiteral("%1: %2").arg(connection.database(), query.lastError().text()));
    return static_cast<EngineBackupState>(query.value(0).toInt());
}

void runInTransaction(FbConnection &connection, const QString &statement)
{
    FbTransaction transaction(connection);
    QSqlQuery query(connection.sqlDatabase());
    if (!query.exec(statement))
        throw DbError(QStringLiteral("%1: %2").arg(connection.database(), query.lastError().text()));
    query.finish();
    transaction.commit();
}

} // namespace

BackupDatabaseLock::BackupDatabaseLock(FbConnection &connection) : m_connection(connection)
{
    switch (backupState(m_connection)) {
    case EngineBackupState::Normal:
        runInTransaction(m_connection, QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
        break;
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
    m_held = false;
    runInTransaction(m_connection, QStringLiteral("ALTER DATABASE END BACKUP"));
}

} // namespace repquib
