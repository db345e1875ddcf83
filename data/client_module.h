#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace repquib {

// Settings of the REST link to the remote application server.
struct RestConnectionSettings {
    QString host;
    int port = 0; // set from the main window's server port before use
    bool loginPrompt = false;
};

// Proxy of the remote application server's methods; the operations come with the
// remote server link.
class TServerMethods1Client {
public:
    explicit TServerMethods1Client(const RestConnectionSettings &connection) : m_connection(connection) {}
    virtual ~TServerMethods1Client() = default;

    const RestConnectionSettings &connection() const { return m_connection; }

private:
    const RestConnectionSettings &m_connection;
};

// The remote-server connection module: connects to nothing when created and makes
// its proxy on the first request for it.
class TClientModule1 : public QObject {
    Q_OBJECT
public:
    explicit TClientModule1(QObject *owner = nullptr);
    ~TClientModule1() override;

    RestConnectionSettings DSRestConnection1;

    TServerMethods1Client &ServerMethods1Client();
    bool hasServerMethods1Client() const { return m_proxy != nullptr; }

private:
    std::unique_ptr<TServerMethods1Client> m_proxy;
};

extern TClientModule1 *ClientModule1;

} // namespace repquib
