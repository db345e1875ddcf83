/*
 * Starts the FTP server script on a temporary folder, handing it just the misbehaviours that were
 * asked for, and gives the account to log in with.
 */
#include "tests/exchange/local_ftp_server.h"

#include <QDir>
#include <QTcpServer>

namespace repquib::testing {

LocalFtpServer::LocalFtpServer(int cutAfter, const QString &hostile, int rate)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("PEDIDOS"));
    QStringList arguments{m_dir.path()};
    if (cutAfter > 0)
        arguments << QStringLiteral("cut=%1").arg(cutAfter);
    if (!hostile.isEmpty())
        arguments << QStringLiteral("hostile=") + hostile;
    if (rate > 0)
        arguments << QStringLiteral("rate=%1").arg(rate);
    m_server = std::make_unique<ServerProcess>(QStringLiteral(REPQUIB_FTP_SERVER_SCRIPT), arguments);
}

FtpAccount LocalFtpServer::account() const
{
    return {QStringLiteral("127.0.0.1"), port(), kUser, kPassword};
}

int LocalFtpServer::closedPort()
{
    QTcpServer probe;
    // The system picks a free port, and once the probe is closed nothing listens on it.
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace repquib::testing
