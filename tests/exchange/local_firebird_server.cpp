/*
 * Runs a private Firebird server for a test. The constructor first has prepareRoot() fill a
 * temporary root folder with links to the installed files, a configuration and a security
 * database. Only when that succeeds does start() launch the server, on the port and with the
 * environment the first step left in the members. A caller learns of a failure from started() and
 * startError(), not from an exception, and the destructor ends the process.
 */
#include "tests/exchange/local_firebird_server.h"
#include "tests/patience.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace repquib::testing {

namespace {

const QString kServer = QStringLiteral("/usr/sbin/firebird");
const QString kIsql = QStringLiteral("/usr/bin/isql-fb");
const QString kLibraries = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");

int freePort()
{
    // Listening on port 0 makes the system pick a free port. The probe closes as it goes out of
    // scope, so the server can bind the number. 0 means failure, and prepareRoot() stops on it.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

LocalFirebirdServer::LocalFirebirdServer()
{
    if (prepareRoot())
        start();
}

LocalFirebirdServer::~LocalFirebirdServer()
{
    stop();
}

bool LocalFirebirdServer::prepareRoot()
{
    if (!QFile::exists(kServer) || !QFile::exists(kIsql)) {
        m_error = QStringLiteral("firebird3.0-server is not installed");
        return false;
    }
    const QDir root(m_root.path());
    root.mkdir(QStringLiteral("lock"));
    for (const char *part : {"firebird.msg", "plugins", "plugins.conf", "lib", "UDF", "intl"})
        QFile::link(kLibraries + QLatin1Char('/') + QLatin1String(part), root.filePath(QLatin1String(part)));
    m_port = freePort();
    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    QFile conf(root.filePath(QStringLiteral("firebird.conf")));
    if (m_port == 0 || !conf.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("no port or configuration for the server");
        return false;
    }
    conf.write(QStringLiteral("RemoteBindAddress = 127.0.0.1\nRemoteServicePort = %1\nSecurityDatabase = %2\n"
                              "ServerMode = Super\n").arg(m_port).arg(security).toUtf8());
    conf.close();
    QFile aliases(root.filePath(QStringLiteral("databases.conf")));
    if (!aliases.open(QIODevice::WriteOnly))
        return false;
    aliases.write(QStringLiteral("security.db = %1\n").arg(security).toUtf8());
    aliases.close();

    // A security database of its own, with the SYSDBA password of the tests.
    QProcess isql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // FIREBIRD names the root folder, so isql and the server both work from the private one. The
    // change is made on a copy, and the test's own environment stays as it was.
    environment.insert(QStringLiteral("FIREBIRD"), root.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), root.filePath(QStringLiteral("lock")));
    isql.setProcessEnvironment(environment);
    // No server runs yet: the path given to CREATE DATABASE names no host, so isql makes the file
    // itself.
    isql.start(kIsql, {QStringLiteral("-q"), QStringLiteral("-user"), kUser});
    isql.write(QStringLiteral("CREATE DATABASE '%1'; COMMIT; CREATE USER %2 PASSWORD '%3' USING PLUGIN Srp; COMMIT;\n")
                   .arg(security, kUser, kPassword)
                   .toUtf8());
    // End of input lets isql finish; without it the wait below would last until its limit.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(kPatienceMs) || isql.exitCode() != 0 || !QFile::exists(security)) {
        m_error = QStringLiteral("security database not made: ") + QString::fromLocal8Bit(isql.readAll());
        return false;
    }
    m_process.setProcessEnvironment(environment);
    return true;
}

bool LocalFirebirdServer::start()
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(kServer, {});
    if (!m_process.waitForStarted(kPatienceMs)) {
        m_error = m_process.errorString();
        return false;
    }
    // A started process does not listen yet, so connections are tried until one is accepted. A
    // refused one returns at once, hence the pause at the end of the loop.
    const QDeadlineTimer deadline(kPatienceMs);
    while (!deadline.hasExpired()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_port));
        if (socket.waitForConnected(200))
            return true;
        if (m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("the server ended: ") + QString::fromLocal8Bit(m_process.readAll());
            return false;
        }
        QThread::msleep(50);
    }
    m_error = QStringLiteral("the server does not listen on port %1").arg(m_port);
    return false;
}

void LocalFirebirdServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Ended at once: its files are the test's temporary ones, and the server lets a request to shut
    // down (SIGTERM) wait for many seconds. What its clients committed is in the files already.
    m_process.kill();
    // Waits for the end, so that the process no longer uses the root folder when m_root removes
    // it.
    m_process.waitForFinished(kPatienceMs);
}

} // namespace repquib::testing
