#include "tests/exchange/local_ftp_server.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

namespace repquib::testing {

LocalFtpServer::LocalFtpServer(int cutAfter)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("PEDIDOS"));
    // Debian's interpreter: it has the python3-pyftpdlib module.
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    QStringList arguments{QStringLiteral(REPQUIB_FTP_SERVER_SCRIPT), m_dir.path()};
    if (cutAfter > 0)
        arguments << QStringLiteral("cut=%1").arg(cutAfter);
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted()) {
        m_error = m_process.errorString();
        return;
    }
    // The server prints its port once it listens.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(20000)) {
            m_error = QStringLiteral("the FTP server did not start");
            return;
        }
    }
    m_port = QJsonDocument::fromJson(m_process.readLine()).object().value(QLatin1String("port")).toInt();
    if (m_port <= 0)
        m_error = QStringLiteral("the FTP server gave no port");
}

LocalFtpServer::~LocalFtpServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the server stops when its input ends
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

FtpAccount LocalFtpServer::account() const
{
    return {QStringLiteral("127.0.0.1"), m_port, kUser, kPassword};
}

int LocalFtpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace repquib::testing
