/*
 * Answers HTTP requests on the loopback address from a table of paths, inside the event loop of
 * the test. Each new connection is tied to serve(), which reads the request line alone, notes its
 * target in requests, looks up the answer and closes the connection. Answers have to be set before
 * the request comes, or it gets a 404.
 */
#include "tests/platform/stub_http_server.h"

#include <QTcpSocket>

namespace repquib::testing {

StubHttpServer::StubHttpServer()
{
    // No port is given, so the system picks a free one; baseUrl() asks for it.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString StubHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void StubHttpServer::answer(const QString &path, const QByteArray &body, int status)
{
    m_answers.insert(path, {status, body});
}

void StubHttpServer::serve(QTcpSocket *socket)
{
    // readyRead may come before a whole line is in, or again after the answer: the first waits,
    // the second is ignored.
    if (!socket->canReadLine() || socket->property("served").toBool())
        return;
    socket->setProperty("served", true);
    const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
    const QString target = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
    requests << target;
    // The query is cut for the lookup only: "/a?x=1" finds the answer set for "/a".
    const auto found = m_answers.constFind(target.section(QLatin1Char('?'), 0, 0));
    const int status = found != m_answers.constEnd() ? found->first : 404;
    const QByteArray body = found != m_answers.constEnd() ? found->second : QByteArray();
    socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size())
                  + "\r\nConnection: close\r\n\r\n" + body);
    // Closes only once the bytes written above have gone out.
    socket->disconnectFromHost();
}

} // namespace repquib::testing
