#pragma once

#include <QSqlDatabase>
#include <QString>

#include <cstddef>
#include <memory>

namespace repquib {

struct FbNativeAttachment;
class FbNativeTransaction;

// One Firebird connection of a data module. With no server it opens the file
// in-process (embedded engine); with a server it connects over TCP.
class FbConnection {
public:
    explicit FbConnection(QString name);
    ~FbConnection();
    FbConnection(const FbConnection &) = delete;
    FbConnection &operator=(const FbConnection &) = delete;

    const QString &name() const { return m_name; }

    // Changing any of these closes the connection; the next use reconnects.
    void setDatabase(const QString &database);
    void setProtocol(const QString &protocol);
    void setServer(const QString &server);
    void setPort(int port);
    void setCredentials(const QString &user, const QString &password);

    const QString &database() const { return m_database; }
    const QString &protocol() const { return m_protocol; }
    const QString &server() const { return m_server; }
    int port() const { return m_port; }
    bool isRemote() const;

    // Pool time-outs in milliseconds (kept for the remote links).
    int poolExpireTimeout = 0;
    int poolCleanupTimeout = 0;

    // A new connection to the same database with the same settings, with an attachment of its own
    // (opened on first use).
    std::unique_ptr<FbConnection> another() const;

    // Throws DbError naming the database when it cannot be opened.
    void open();
    // Whether the engine answers that there is no database file where the connection points
    // (data/database_file.h): a database that is not there, told apart from one that cannot be
    // reached. Attaches, and detaches, once, whatever the connection holds.
    bool databaseMissing() const;
    void close();
    bool isOpen() const;

    QSqlDatabase sqlDatabase() const;

    // The same attachment as seen by the client library, with the statements
    // prepared on it and the transaction an FbTransaction holds (opens the connection).
    FbNativeAttachment &native();
    // Statements prepared on this connection since it was made (for tests).
    int statementsPrepared() const;

private:
    void closeForChange();
    void dropNative();

    QString m_name;
    QString m_connectionName;
    QString m_database;
    QString m_protocol;
    QString m_server;
    int m_port = 3050;
    QString m_user;
    QString m_password;
    std::unique_ptr<FbNativeAttachment> m_native;
    int m_preparedBefore = 0;
    friend class FbTransaction;
};

// Groups writes that belong together: commits on commit(), rolls back otherwise.
// Shared queries and statements on the connection run inside it.
class FbTransaction {
public:
    // A read-only transaction sees one state of the database for all its reads, and
    // refuses writes.
    enum class Access { Write, ReadOnly };
    explicit FbTransaction(FbConnection &connection, Access access = Access::Write);
    // What the reads of a writing transaction see: one state of the databases from its start
    // (Snapshot), or, at each read, what other transactions have committed by then (Committed).
    enum class Reads { Snapshot, Committed };
    // One transaction over two databases, for writes that belong together across them: committed
    // in two phases, it stores both or neither. Once both databases accepted it, a commit cut
    // short is finished in both by the next start (Startup), never undone.
    FbTransaction(FbConnection &connection, FbConnection &alongside, Reads reads = Reads::Snapshot);
    ~FbTransaction();
    FbTransaction(const FbTransaction &) = delete;
    FbTransaction &operator=(const FbTransaction &) = delete;

    // Throws DbError when the engine refuses the commit (some DDL errors only show here). A commit
    // over two databases whose second phase fails is finished at once through new attachments
    // where the databases answer; when it cannot be, the error is a commit cut short
    // (DbError::isCommitCutShort) whose message says what each database holds.
    void commit();

private:
    void begin(Access access, Reads reads);
    void release();
    // The database or the two the transaction writes in, for its messages.
    QString databases() const;

    FbConnection &m_connection;
    FbConnection *m_alongside = nullptr;
    std::unique_ptr<FbNativeTransaction> m_native;
    bool m_done = false;
};

} // namespace repquib
