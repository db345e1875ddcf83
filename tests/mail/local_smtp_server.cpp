#include "tests/mail/local_smtp_server.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <algorithm>

namespace repquib::testing {

LocalSmtpServer::LocalSmtpServer()
{
    // Debian's interpreter: it has the python3-aiosmtpd module.
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments({QStringLiteral(REPQUIB_SMTP_SERVER_SCRIPT), m_dir.path()});
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted()) {
        m_error = m_process.errorString();
        return;
    }
    // The servers print their ports once they listen.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(20000)) {
            m_error = QStringLiteral("the SMTP servers did not start");
            return;
        }
    }
    m_ports = QJsonDocument::fromJson(m_process.readLine()).object();
    m_started = !m_ports.isEmpty();
    if (!m_started)
        m_error = QStringLiteral("the SMTP servers gave no ports");
}

LocalSmtpServer::~LocalSmtpServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the servers stop when their input ends
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

int LocalSmtpServer::port(const char *server) const
{
    return m_ports.value(QLatin1String(server)).toInt();
}

QString LocalSmtpServer::caFile() const
{
    return m_ports.value(QLatin1String("ca")).toString();
}

QList<QJsonObject> LocalSmtpServer::messages() const
{
    QDir folder(m_dir.filePath(QStringLiteral("messages")));
    QStringList names = folder.entryList({QStringLiteral("*.json")}, QDir::Files);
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
