#pragma once

#include "tests/server_process.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace repquib::testing {

// The SMTP servers of smtp_server.py on 127.0.0.1, with a CA and certificates made for
// this run; stopped when this goes out of scope.
class LocalSmtpServer {
public:
    LocalSmtpServer();

    bool started() const { return m_server.started(); }
    const QString &startError() const { return m_server.startError(); }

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
    ServerProcess m_server;
};

} // namespace repquib::testing
