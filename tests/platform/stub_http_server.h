#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>

namespace repquib::testing {

// A tiny HTTP server on 127.0.0.1 for the map tests: answers GET requests with the
// body set for the request's path (404 otherwise) and remembers each request target.
class StubHttpServer : public QObject {
    Q_OBJECT
public:
    StubHttpServer();

    QString baseUrl() const; // "http://127.0.0.1:<port>"
    void answer(const QString &path, const QByteArray &body, int status = 200);
    void close() { m_server.close(); }

    QStringList requests; // "/path?query" as received

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, QPair<int, QByteArray>> m_answers;
};

} // namespace repquib::testing
