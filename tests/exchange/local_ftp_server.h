#pragma once

#include "platform/ftp_client.h"
#include "tests/server_process.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace repquib::testing {

// The FTP server of ftp_server.py on 127.0.0.1, on a port the system gives, serving a
// temporary folder that holds "PEDIDOS"; stopped when this goes out of scope.
class LocalFtpServer {
public:
    // cutAfter > 0: every upload is cut after that many bytes, the server still saying
    // that it is complete. hostile: one of the misbehaviours of ftp_server.py ("endless-list",
    // "endless-file", "trickle", "silent", "aborted"); rate > 0: the bytes a second of "trickle".
    explicit LocalFtpServer(int cutAfter = 0, const QString &hostile = {}, int rate = 0);

    bool started() const { return port() > 0; }
    QString startError() const { return m_server->startError(); }
    int port() const { return m_server->ready().value(QLatin1String("port")).toInt(); }
    // The folder the server shows as its root.
    QString root() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The account that logs in.
    FtpAccount account() const;
    static inline const QString kUser = QStringLiteral("quib");
    static inline const QString kPassword = QStringLiteral("senha-ftp");

    // A port on which nothing listens.
    static int closedPort();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ServerProcess> m_server;
};

} // namespace repquib::testing
