#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace repquib::testing {

// The SMTP servers of smtp_server.py on 127.0.0.1, with a CA and certificates made for
// this run; stopped when this goes out of scope.
class LocalSmtpServer {
public:
    LocalSmtpServer();
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer &) = delete;
    LocalSmtpServer &operator=(const LocalSmtpServer &) = delete;

    bool started() const { return m_started; }
    const QString &startError() const { return m_error; }

    // "plain", "starttls", "implicit" or "wrongname".
    int port(const char *server) const;
    // The test CA that signed the servers' certificates.
    QString caFile() const;

    // The messages received so far, in order (written before the server accepts them).
    QList<QJsonObject> messages() const;

    static inline const QString kUser = QStringLiteral("conta@teste.com.br");
    static inline const QString kPassword = QStringLiteral("segredo");

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QJsonObject m_ports;
    bool m_started = false;
    QString m_error;
};

} // namespace repquib::testing
