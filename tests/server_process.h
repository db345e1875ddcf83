#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace repquib::testing {

// A test server script run with Debian's /usr/bin/python3 (which has the python3-aiosmtpd and
// python3-pyftpdlib modules): started at construction, it prints one JSON line once it
// listens; closing its input stops it when this goes out of scope.
class ServerProcess {
public:
    ServerProcess(const QString &script, const QStringList &arguments);
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    bool started() const { return !m_ready.isEmpty(); }
    const QString &startError() const { return m_error; }
    // The line the server printed (its ports...).
    const QJsonObject &ready() const { return m_ready; }

private:
    QProcess m_process;
    QJsonObject m_ready;
    QString m_error;
};

} // namespace repquib::testing
