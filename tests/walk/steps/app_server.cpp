/*
 * Starts the application server's script as a process of its own on the given databases and learns
 * from its ready message which port it listens on.
 */
#include "tests/walk/steps/app_server.h"

#include "tests/server_process.h"

#include <QDir>
#include <QJsonObject>

namespace repquib::testing::walk {

AppServer::AppServer(const QString &main, const QString &masterData, const QString &phones, const QString &logFolder)
{
    QDir().mkpath(logFolder);
    m_server = std::make_unique<ServerProcess>(
        QStringLiteral(REPQUIB_APP_SERVER_SCRIPT),
        QStringList{QStringLiteral("--helper"), QStringLiteral(REPQUIB_CENTRAL_SQL), QStringLiteral("--db"), main,
                    QStringLiteral("--master-db"), masterData, QStringLiteral("--phone-db"), phones,
                    QStringLiteral("--log"), QDir(logFolder).filePath(QStringLiteral("requests.log"))});
    // Without a port in the message this is 0, which started() takes as not started.
    m_port = m_server->ready().value(QLatin1String("port")).toInt();
}

// Defined here because the header only declares ServerProcess, and unique_ptr needs the whole type
// to delete it.
AppServer::~AppServer() = default;

QString AppServer::startError() const
{
    return m_server->startError();
}

} // namespace repquib::testing::walk
