/*
 * Keeps one Firebird attachment usable two ways: through Qt's SQL classes, and through the client
 * library on the handle that Qt's driver opened. Setters only record where to connect; open()
 * hands the settings to Qt, and native() opens on demand and wraps the handle. FbTransaction
 * starts an engine transaction over one or two such attachments and publishes it in each one's
 * active pointer. Closing, which a changed setting also causes, first drops the prepared
 * statements and rolls back the published transaction, because both live on that handle.
 */
#include "data/fb_connection.h"

#include "data/commit_settlement.h"
#include "data/database_file.h"
#include "data/db_error.h"
#include "data/fb_native.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>

#include <array>
#include <atomic>

namespace repquib {

namespace {

// Qt keeps connections in one process-wide table by name, and adding a name again replaces the
// earlier entry. The counter keeps them apart: two made in a row as "main" become main#1 and
// main#2.
QString uniqueConnectionName(const QString &name)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("%1#%2").arg(name).arg(++counter);
}

} // namespace

FbConnection::FbConnection(QString name)
    : m_name(std::move(name)), m_connectionName(uniqueConnectionName(m_name))
{
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
}

FbConnection::~FbConnection()
{
    dropNative();
    {
        // This block ends the QSqlDatabase copy before the name is removed: Qt warns about a
        // connection removed while a copy of it is in use, and that copy stops working. The false
        // keeps the lookup from opening the connection.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void FbConnection::closeForChange()
{
    if (isOpen())
        close();
}

void FbConnection::setDatabase(const QString &database)
{
    // An unchanged value returns early, here as in the other setters, so repeating a setting keeps
    // the attachment, its statements and a running transaction.
    if (database == m_database)
        return;
    closeForChange();
    m_database = database;
}

void FbConnection::setProtocol(const QString &protocol)
{
    if (protocol == m_protocol)
        return;
    closeForChange();
    m_protocol = protocol;
}

void FbConnection::setServer(const QString &server)
{
    if (server == m_server)
        return;
    closeForChange();
    m_server = server;
}

void FbConnection::setPort(int port)
{
    if (port == m_port)
        return;
    closeForChange();
    m_port = port;
}

void FbConnection::setCredentials(const QString &user, const QString &password)
{
    if (user == m_user && password == m_password)
        return;
    closeForChange();
    m_user = user;
    m_password = password;
}

// A server alone is enough, also with an empty protocol; the protocol Local, in any letter case
// and with spaces around it, wins over a filled server name.
bool FbConnection::isRemote() const
{
    return !m_server.trimmed().isEmpty()
        && m_protocol.trimmed().compare(QStringLiteral("Local"), Qt::CaseInsensitive) != 0;
}

std::unique_ptr<FbConnection> FbConnection::another() const
{
    auto other = std::make_unique<FbConnection>(m_name);
    other->m_database = m_database;
    other->m_protocol = m_protocol;
    other->m_server = m_server;
    other->m_port = m_port;
    other->m_user = m_user;
    other->m_password = m_password;
    other->poolExpireTimeout = poolExpireTimeout;
    other->poolCleanupTimeout = poolCleanupTimeout;
    return other;
}

void FbConnection::open()
{
    if (isOpen())
        return;
    if (m_database.trimmed().isEmpty())
        throw DbError(QStringLiteral("Banco de dados não informado para a conexão %1.").arg(m_name));

    if (!isRemote()) {
        // The embedded engine opens the file itself: tell a missing or unreadable
        // file apart before it answers with a generic I/O error.
        const QFileInfo file(m_database);
        if (!file.exists())
            throw DbError(QStringLiteral("Banco de dados não encontrado: %1").arg(m_database));
        if (!file.isFile() || !file.isReadable())
            throw DbError(QStringLiteral("Sem permissão para ler o banco de dados: %1").arg(m_database));
    }

    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    db.setDatabaseName(m_database);
    db.setUserName(m_user);
    db.setPassword(m_password);
    if (isRemote()) {
        db.setHostName(m_server.trimmed());
        db.setPort(m_port);
    } else {
        // The registered connection is reused between openings, so a host and port left by an
        // earlier remote opening must be cleared, or a local path would be sought on that server.
        db.setHostName(QString());
        db.setPort(-1);
    }
    if (!db.open()) {
        const QString reason = db.lastError().text();
        throw DbError(QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(m_database, reason));
    }
}

bool FbConnection::databaseMissing() const
{
    // The engine's own form of the place the connection opens.
    const QString target = isRemote()
        ? QStringLiteral("%1/%2:%3").arg(m_server.trimmed()).arg(m_port).arg(m_database)
        : m_database;
    return databaseFileMissing(target, m_user, m_password);
}

void FbConnection::close()
{
    dropNative();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen())
        db.close();
}

bool FbConnection::isOpen() const
{
    return QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase FbConnection::sqlDatabase() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

FbNativeAttachment &FbConnection::native()
{
    // Kept only while the connection is open (close() drops it).
    if (m_native)
        return *m_native;
    open();
    auto native = std::make_unique<FbNativeAttachment>();
    // The driver hands out its own client library handle, so Qt's queries and the native
    // statements share one attachment, which stays the driver's to detach. m_native is set only
    // after the handle proved non-zero, so a failure leaves nothing half made.
    const QVariant handle = sqlDatabase().driver()->handle();
    native->handle = handle.value<isc_db_handle>();
    if (!native->handle)
        throw DbError(QStringLiteral("Conexão %1 sem acesso ao banco de dados").arg(m_name));
    m_native = std::move(native);
    return *m_native;
}

int FbConnection::statementsPrepared() const
{
    return m_preparedBefore + (m_native ? m_native->prepared : 0);
}

// The statements and the transaction go before the attachment they belong to.
void FbConnection::dropNative()
{
    if (!m_native)
        return;
    // Added up before the reset, so the total survives a reconnection: 3 statements before closing
    // and 2 after it give 5.
    m_preparedBefore += m_native->prepared;
    m_native->dropStatements();
    if (m_native->active)
        m_native->active->rollback();
    m_native.reset();
}

FbTransaction::FbTransaction(FbConnection &connection, Access access) : m_connection(connection)
{
    begin(access, Reads::Snapshot);
}

// Passing the same connection twice falls back to a plain one-phase transaction on it.
FbTransaction::FbTransaction(FbConnection &connection, FbConnection &alongside, Reads reads)
    : m_connection(connection), m_alongside(&alongside == &connection ? nullptr : &alongside)
{
    begin(Access::Write, reads);
}

void FbTransaction::begin(Access access, Reads reads)
{
    auto kind = access == Access::ReadOnly ? FbNativeTransaction::Kind::Read : FbNativeTransaction::Kind::Write;
    if (reads == Reads::Committed)
        kind = FbNativeTransaction::Kind::WriteReadingCommitted;
    FbNativeAttachment &first = m_connection.native();
    FbNativeAttachment *second = m_alongside ? &m_alongside->native() : nullptr;
    for (const FbConnection *connection : {&m_connection, m_alongside}) {
        if (connection && connection->m_native->active)
            throw DbError(QStringLiteral("Já existe uma transação em andamento na conexão %1").arg(connection->name()));
    }
    try {
        m_native = second ? std::make_unique<FbNativeTransaction>(
                                &first.handle, &second->handle, kind,
                                std::array<bool, 2>{m_connection.isRemote(), m_alongside->isRemote()})
                          : std::make_unique<FbNativeTransaction>(&first.handle, kind);
    } catch (const DbError &error) {
        throw DbError(QStringLiteral("Não foi possível iniciar uma transação no banco de dados %1.\n%2")
                          .arg(databases(), error.message()),
                      error);
    }
    // Published only after the start succeeded, so a failed start leaves no pointer to a destroyed
    // transaction.
    first.active = m_native.get();
    if (second)
        second->active = m_native.get();
}

FbTransaction::~FbTransaction()
{
    release();
    if (!m_done)
        m_native->rollback();
}

QString FbTransaction::databases() const
{
    return m_alongside ? QStringLiteral("%1 e %2").arg(m_connection.database(), m_alongside->database())
                       : m_connection.database();
}

// The connections stop handing out this transaction.
void FbTransaction::release()
{
    for (FbConnection *connection : {&m_connection, m_alongside}) {
        // The connection may have been closed since, or reopened with a new attachment, so only a
        // pointer to this very transaction is cleared.
        if (connection && connection->m_native && connection->m_native->active == m_native.get())
            connection->m_native->active = nullptr;
    }
}

void FbTransaction::commit()
{
    // Set before the engine is asked: if the commit fails, the native transaction has already
    // rolled back or left its parts prepared, and the destructor must not roll back on top of
    // that.
    m_done = true;
    release();
    try {
        // UnfinishedCommit derives from DbError, so its handler must stay first; otherwise a
        // commit that both databases had prepared would be reported as refused and not stored.
        m_native->commit();
    } catch (const UnfinishedCommit &error) {
        finishCutShortCommit({&m_connection, m_alongside}, error);
    } catch (const DbError &error) {
        throw DbError(QStringLiteral("O banco de dados %1 recusou as alterações, que não foram gravadas.\n%2")
                          .arg(databases(), error.message()),
                      error);
    }
}

} // namespace repquib
