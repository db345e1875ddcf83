/*
 * Starts the test mail servers through ServerProcess over a temporary folder, then reads ports and
 * the CA path from the ready object and received mail from JSON files in that folder.
 */
#include "tests/mail/local_smtp_server.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <algorithm>

namespace repquib::testing {

// m_dir is declared before m_server, so the folder exists when its path is passed on and outlives
// the process object.
LocalSmtpServer::LocalSmtpServer()
    : m_server(QStringLiteral(REPQUIB_SMTP_SERVER_SCRIPT), {m_dir.path()})
{
}

int LocalSmtpServer::port(const char *server) const
{
    return m_server.ready().value(QLatin1String(server)).toInt();
}

QString LocalSmtpServer::caFile() const
{
    return m_server.ready().value(QLatin1String("ca")).toString();
}

QList<QJsonObject> LocalSmtpServer::messages() const
{
    QDir folder(m_dir.filePath(QStringLiteral("messages")));
    QStringList names = folder.entryList({QStringLiteral("*.json")}, QDir::Files);
    // Compares the number before the first dot, as sorting by name would put 10.json before
    // 2.json.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.section(QLatin1Char('.'), 0, 0).toInt() < b.section(QLatin1Char('.'), 0, 0).toInt();
    });
    QList<QJsonObject> messages;
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            messages << QJsonDocument::fromJson(file.readAll()).object();
    }
    return messages;
}

} // namespace repquib::testing
