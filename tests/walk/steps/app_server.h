#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace repquib::testing {
class ServerProcess;
}

namespace repquib::testing::walk {

// The central office's application server (the test's app_server.py) for one step: it answers
// from the databases given (the central office's orders and clients, its master data, the
// phones' orders and clients), which nothing else may hold while it runs, and is stopped, its
// databases let go, when this goes out of scope.
class AppServer {
public:
    AppServer(const QString &main, const QString &masterData, const QString &phones, const QString &logFolder);
    ~AppServer();
    AppServer(const AppServer &) = delete;
    AppServer &operator=(const AppServer &) = delete;

    bool started() const { return m_port > 0; }
    QString startError() const;
    int port() const { return m_port; }

private:
    std::unique_ptr<ServerProcess> m_server;
    int m_port = 0;
};

} // namespace repquib::testing::walk
