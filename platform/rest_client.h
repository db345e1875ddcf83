#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace repquib {

// Where the remote application server listens and how to reach it.
struct RestSettings {
    QString protocol = QStringLiteral("http"); // "http" or "https"
    QString host;
    int port = 0; // 0: the protocol's own port, left out of the address
    // HTTP basic login; no login when the user is empty.
    QString user;
    QString password;
    // A file of CA certificates trusted besides the system's own (https).
    QString extraCaFile;
    int connectTimeoutMs = 15000;
    int replyTimeoutMs = 60000; // the whole exchange, from the request to the last byte of the reply
    // A longer reply is refused as it arrives. The default takes the clients of a large agency
    // (100,000 of them make some 200 MB of JSON).
    qint64 maxReplyBytes = 512LL * 1024 * 1024;
    // The setting that gives that limit, named when a reply is refused for its size.
    QString maxReplySetting;
    // Called every few hundredths of a second while an exchange waits, so that a window can
    // repaint; answering false ends the exchange at once (RestError). None: the exchange just waits.
    std::function<bool()> keepWaiting;
};

// "A resposta do servidor é grande demais.", with the limit and the setting that gives it.
QString replyTooLargeMessage(const RestSettings &settings);

enum class RestVerb { Get, Post };

// A call to the server that failed, or a reply that cannot be used. The text is meant for
// the user and never holds the password.
class RestError : public std::runtime_error {
public:
    explicit RestError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The address of a server method: protocol "://" host [":" port] "/datasnap/rest/", then the
// command text ("TServerMethods1.ListarClientes") with "." turned into "/" and each double
// quote into "%22", then "/". A GET adds each in-parameter as one percent-encoded path segment
// followed by "/" ("/" and ":" encoded too, an empty value an empty segment); a POST carries
// its parameter as the body. No query string. Throws RestError for settings that make no
// address (an unknown protocol, no host, a port out of range).
QByteArray restMethodUrl(const RestSettings &settings, const QString &command, RestVerb verb,
                         const QStringList &parameters = {});

// One HTTP exchange: what goes out and what came back.
struct RestRequest {
    RestVerb verb = RestVerb::Get;
    QByteArray url;
    QByteArray body;      // POST only
    QByteArray sessionId; // sent back as "Pragma: dssession=<id>" when not empty
};

struct RestReply {
    int status = 0;
    QByteArray body;
    QByteArray sessionId; // the "dssession" of the reply's Pragma header, when it had one
};

// The "result" array of a reply; throws RestError for an HTTP error (with the server's own
// error text when it sent one) and for a body that is no JSON object with that array.
QJsonArray restResult(const RestReply &reply);

// The connection to the remote application server. Every call blocks until its reply came or
// a time-out ended it. The session the server opens is kept and sent with every later call
// on this connection, whoever makes it.
class RestConnection {
public:
    using Transport = std::function<RestReply(const RestSettings &, const RestRequest &)>;

    RestConnection();

    RestSettings settings;

    // Calls a server method and returns the "result" array of its reply. Throws RestError.
    QJsonArray call(const QString &command, RestVerb verb, const QStringList &parameters,
                    const QByteArray &body = {});

    const QByteArray &sessionId() const { return m_sessionId; }
    // Forgets the session: the next call opens a new one.
    void resetSession() { m_sessionId.clear(); }

    // Replaces the HTTP exchange (for tests that feed prepared replies); empty restores it.
    void setTransport(Transport transport);

private:
    QByteArray m_sessionId;
    Transport m_transport;
};

// The HTTP exchange over libcurl: time-outs and the reply's size as the settings say, https with
// the server's certificate and name checked (TLS 1.2 or later). Throws RestError when no reply
// came.
RestReply sendRestRequest(const RestSettings &settings, const RestRequest &request);

} // namespace repquib
