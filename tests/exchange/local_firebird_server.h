#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace repquib::testing {

// A Firebird server of Debian's firebird3.0-server, run by the test on 127.0.0.1 on a port of
// its own, from a private root folder (its own configuration, security database with the
// SYSDBA password kPassword, and lock folder), so it touches nothing of the system's. It serves
// database files of any folder the test user can reach. Stopped, it ends at once, as a crash would
// end it: the test closes its attachments first (an object that holds one is declared after the
// server, and so destroyed before it), unless it means the server to go away under them.
class LocalFirebirdServer {
public:
    LocalFirebirdServer();
    ~LocalFirebirdServer();
    LocalFirebirdServer(const LocalFirebirdServer &) = delete;
    LocalFirebirdServer &operator=(const LocalFirebirdServer &) = delete;

    bool started() const { return m_process.state() == QProcess::Running && m_port > 0; }
    const QString &startError() const { return m_error; }
    int port() const { return m_port; }
    // The server's process, for a test that ends it from another thread.
    qint64 processId() const { return m_process.processId(); }
    void stop();

    static inline const QString kUser = QStringLiteral("SYSDBA");
    static inline const QString kPassword = QStringLiteral("central-teste");

private:
    bool prepareRoot();
    bool start();

    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

} // namespace repquib::testing
