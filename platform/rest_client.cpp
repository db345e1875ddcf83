/*
 * Calls methods of a remote server over HTTP and hands back the JSON array in the reply.
 * RestConnection::call builds the address with restMethodUrl, adds the session it holds and passes
 * both to its transport, by default sendRestRequest, which runs one libcurl transfer. The curl
 * callbacks gather body and session id in an Exchange on that function's stack. Back in call, the
 * session is stored first and restResult then judges status and JSON. Failures travel as
 * RestError, with a text for the user.
 */
#include "platform/rest_client.h"

#include "platform/curl_cause.h"
#include "platform/curl_transfer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace repquib {

namespace {

const QByteArray kRestPath = QByteArrayLiteral("/datasnap/rest/");
// The "=" belongs to the key: it keeps "dssessionexpires=" from matching in sessionFromHeader, and
// sendRestRequest puts the id straight after it.
const QByteArray kSessionKey = QByteArrayLiteral("dssession=");
constexpr int kMaxSessionId = 256;
constexpr int kMaxServerText = 300;

struct RestCurlDeleter {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
struct RestCurlListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
struct RestMultiDeleter {
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};

// Must run before the first curl_easy_init. call_once makes threads that arrive together wait
// until the one global set-up is done.
void initialiseRestCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One path segment: everything but the unreserved characters is percent-encoded, and a
// segment of dots alone is encoded whole so that nothing on the way takes it for a step
// up or a step in place.
QByteArray pathSegment(const QString &value)
{
    QByteArray segment = QUrl::toPercentEncoding(value);
    // ".." becomes "%2E%2E", while "1.5" has one dot in three characters and stays as it is.
    if (!segment.isEmpty() && segment.count('.') == segment.size())
        segment.replace('.', QByteArrayLiteral("%2E"));
    return segment;
}

// Lets through 1 to 256 characters from a fixed set. Blanks, commas and line breaks are not in it,
// so an accepted id stays one item of one header line.
bool sessionIdAcceptable(const QByteArray &id)
{
    if (id.isEmpty() || id.size() > kMaxSessionId)
        return false;
    for (const char c : id) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '.' && c != '-' && c != '_' && c != '~' && c != '+' && c != '/' && c != '=')
            return false;
    }
    return true;
}

// "Pragma: dssession=ID,dssessionexpires=..." gives ID.
QByteArray sessionFromHeader(const QByteArray &line)
{
    // The status line, such as "HTTP/1.1 200 OK", has no colon and gives no id.
    const int colon = line.indexOf(':');
    if (colon < 0 || line.left(colon).trimmed().toLower() != "pragma")
        return {};
    const QByteArray value = line.mid(colon + 1).trimmed();
    for (const QByteArray &part : value.split(',')) {
        const QByteArray item = part.trimmed();
        // Only the comparison is in lower case; the id is cut from the item itself and keeps its
        // case. The first matching item decides, even when its id is refused.
        if (item.toLower().startsWith(kSessionKey)) {
            const QByteArray id = item.mid(kSessionKey.size()).trimmed();
            return sessionIdAcceptable(id) ? id : QByteArray();
        }
    }
    return {};
}

// A text of the server for a message: one line, printable, not too long.
QString serverText(const QString &text)
{
    QString shown;
    for (const QChar c : text)
        shown += c.isPrint() ? c : QLatin1Char(' ');
    // Control characters and line breaks are blanks by now, so runs of them shrink to one before
    // the length is measured.
    shown = shown.simplified();
    if (shown.size() > kMaxServerText)
        shown = shown.left(kMaxServerText) + QStringLiteral("...");
    return shown;
}

// What the two curl callbacks share with sendRestRequest: it must outlive the transfer. tooLong
// tells a reply refused for its size from other write errors.
struct Exchange {
    RestReply reply;
    qint64 maxBytes = 0;
    bool tooLong = false;
};

size_t receiveBody(char *data, size_t size, size_t count, void *userData)
{
    auto *exchange = static_cast<Exchange *>(userData);
    const size_t bytes = size * count;
    // Tested before appending, so the body held never passes the limit: with a limit of 10 and 8
    // bytes held, a piece of 2 is taken and a piece of 3 ends the transfer.
    if (exchange->reply.body.size() + static_cast<qint64>(bytes) > exchange->maxBytes) {
        exchange->tooLong = true;
        return 0; // ends the transfer
    }
    exchange->reply.body.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

size_t receiveHeader(char *data, size_t size, size_t count, void *userData)
{
    auto *exchange = static_cast<Exchange *>(userData);
    const size_t bytes = size * count;
    const QByteArray line(data, static_cast<qsizetype>(bytes));
    // Header lines without a usable id leave an earlier one in place; a later usable id replaces
    // it. The full count is returned in either case, since curl takes any other number as a
    // failure.
    if (const QByteArray id = sessionFromHeader(line); !id.isEmpty())
        exchange->reply.sessionId = id;
    return bytes;
}

QString describeHost(const RestSettings &settings)
{
    return settings.port > 0 ? QStringLiteral("%1:%2").arg(settings.host).arg(settings.port) : settings.host;
}

} // namespace

// A GET of "A.B" with the parameters "x/y" and "" ends in "/datasnap/rest/A/B/x%2Fy//": the empty
// value still takes its place, so later parameters do not move up.
QByteArray restMethodUrl(const RestSettings &settings, const QString &command, RestVerb verb,
                         const QStringList &parameters)
{
    const QString protocol = settings.protocol.trimmed().toLower();
    if (protocol != QLatin1String("http") && protocol != QLatin1String("https"))
        throw RestError(QStringLiteral("Protocolo do servidor não aceito: %1 (use http ou https).").arg(settings.protocol));
    const QString host = settings.host.trimmed();
    // QUrl serves as the judge of the host alone; the address itself is put together by hand so
    // that the encoded segments stay exactly as made here.
    QUrl check;
    check.setHost(host, QUrl::StrictMode);
    if (host.isEmpty() || !check.isValid() || check.host().isEmpty())
        throw RestError(QStringLiteral("Endereço do servidor não configurado ou inválido: \"%1\".").arg(settings.host));
    if (settings.port < 0 || settings.port > 65535)
        throw RestError(QStringLiteral("Porta do servidor inválida: %1.").arg(settings.port));

    QByteArray url = protocol.toLatin1() + "://" + check.host(QUrl::FullyEncoded).toLatin1();
    // host() gives an IPv6 address without brackets, and its colons would then run into the one
    // before the port.
    if (check.host().contains(QLatin1Char(':'))) // an IPv6 address goes in brackets
        url = protocol.toLatin1() + "://[" + check.host(QUrl::FullyEncoded).toLatin1() + ']';
    if (settings.port > 0)
        url += ':' + QByteArray::number(settings.port);
    url += kRestPath;
    for (const QChar c : command) {
        if (c == QLatin1Char('.'))
            url += '/';
        else if (c == QLatin1Char('"'))
            url += "%22";
        else
            url += pathSegment(QString(c));
    }
    url += '/';
    if (verb == RestVerb::Get) {
        for (const QString &value : parameters)
            url += pathSegment(value) + '/';
    }
    return url;
}

QJsonArray restResult(const RestReply &reply)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
    // Gives an empty object when the body is not JSON or not an object, so the lookups below are
    // harmless before the parse error is looked at.
    const QJsonObject object = document.object();
    // The status comes first: an error page in HTML then reports its HTTP code and not a JSON
    // fault.
    if (reply.status < 200 || reply.status > 299) {
        const QJsonValue text = object.value(QStringLiteral("error"));
        // The server's text goes in last, after the status, so a "%1" inside it is not taken for a
        // place to fill.
        if (error.error == QJsonParseError::NoError && text.isString())
            throw RestError(QStringLiteral("O servidor recusou a chamada (HTTP %1): %2")
                                .arg(reply.status)
                                .arg(serverText(text.toString())));
        throw RestError(QStringLiteral("O servidor respondeu com o erro HTTP %1.").arg(reply.status));
    }
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw RestError(QStringLiteral("Resposta do servidor não reconhecida: não é um objeto JSON."));
    // An "error" text counts as a refusal even under a 2xx status, and before any "result" is
    // looked for.
    if (const QJsonValue text = object.value(QStringLiteral("error")); text.isString())
        throw RestError(QStringLiteral("O servidor recusou a chamada: %1").arg(serverText(text.toString())));
    const QJsonValue result = object.value(QStringLiteral("result"));
    if (!result.isArray())
        throw RestError(QStringLiteral("Resposta do servidor não reconhecida: falta o resultado."));
    return result.toArray();
}

QString replyTooLargeMessage(const RestSettings &settings)
{
    QString text = QStringLiteral("A resposta do servidor é grande demais.");
    if (!settings.maxReplySetting.isEmpty())
        text += QStringLiteral(" O limite é de %1 MB, dado pela configuração %2.")
                    .arg(settings.maxReplyBytes / (1024 * 1024))
                    .arg(settings.maxReplySetting);
    return text;
}

RestConnection::RestConnection() : m_transport(sendRestRequest) {}

void RestConnection::setTransport(Transport transport)
{
    // An empty std::function would throw when called, so it is swapped for the real exchange and
    // call needs no test.
    m_transport = transport ? std::move(transport) : Transport(sendRestRequest);
}

QJsonArray RestConnection::call(const QString &command, RestVerb verb, const QStringList &parameters,
                                const QByteArray &body)
{
    RestRequest request;
    request.verb = verb;
    request.url = restMethodUrl(settings, command, verb, parameters);
    request.body = verb == RestVerb::Post ? body : QByteArray();
    request.sessionId = m_sessionId;
    const RestReply reply = m_transport(settings, request);
    // sendRestRequest keeps this limit itself; the test here holds a replaced transport to it as
    // well.
    if (reply.body.size() > settings.maxReplyBytes)
        throw RestError(replyTooLargeMessage(settings));
    // Stored before restResult can throw, so a session opened by a reply that reports an error is
    // kept. A reply without an id leaves the current session alone.
    if (!reply.sessionId.isEmpty() && sessionIdAcceptable(reply.sessionId))
        m_sessionId = reply.sessionId;
    return restResult(reply);
}

RestReply sendRestRequest(const RestSettings &settings, const RestRequest &request)
{
    initialiseRestCurl();
    std::unique_ptr<CURL, RestCurlDeleter> handle(curl_easy_init());
    if (!handle)
        throw RestError(QStringLiteral("A biblioteca de comunicação não pôde ser iniciada."));
    CURL *h = handle.get();
    Exchange exchange;
    exchange.maxBytes = settings.maxReplyBytes;

    // Redirects are not followed, as curl does so only when told: a 302 comes back as a status,
    // which restResult refuses.
    curl_easy_setopt(h, CURLOPT_URL, request.url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L); // the segments go as built
    // Keeps curl from using signals for its time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.replyTimeoutMs));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, receiveBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, receiveHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // The extra authorities join the system's folder of certificates, which stays in use.
    const QByteArray caFile = settings.extraCaFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    // A password without a user is not sent.
    if (!user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }

    QList<QByteArray> lines{QByteArrayLiteral("Accept: application/json")};
    // Tested again because this function can be called directly, with an id that never went
    // through RestConnection.
    if (!request.sessionId.isEmpty() && sessionIdAcceptable(request.sessionId))
        lines << "Pragma: " + kSessionKey + request.sessionId;
    if (request.verb == RestVerb::Post) {
        lines << QByteArrayLiteral("Content-Type: application/json; charset=UTF-8");
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so request.body must stay unchanged until the
        // transfer ends. The explicit size lets the body hold zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    curl_slist *list = nullptr;
    for (const QByteArray &line : lines)
        list = curl_slist_append(list, line.constData());
    // curl does not copy the list either: it has to live until the transfer is over.
    const std::unique_ptr<curl_slist, RestCurlListDeleter> headerList(list);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());

    const std::unique_ptr<CURLM, RestMultiDeleter> multi(curl_multi_init());
    if (!multi)
        throw RestError(QStringLiteral("A biblioteca de comunicação não pôde ser iniciada."));
    // Ends before the handle, which the transfer leaves before it returns.
    const CURLcode code = performWatched(multi.get(), h, settings.keepWaiting);
    // Goes before the switch: the refusal in receiveBody reaches curl as a write error, which
    // would otherwise get the general message at the end.
    if (exchange.tooLong)
        throw RestError(replyTooLargeMessage(settings));
    const QString where = describeHost(settings);
    const QString detail = curlCauseText(code);
    switch (code) {
    case CURLE_OK:
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        throw RestError(QStringLiteral("A comunicação com o servidor %1 foi interrompida.").arg(where));
    case CURLE_OPERATION_TIMEDOUT:
        throw RestError(QStringLiteral("O servidor %1 não respondeu a tempo.").arg(where));
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
        throw RestError(QStringLiteral("A conexão segura com o servidor %1 foi recusada: %2").arg(where, detail));
    default:
        throw RestError(QStringLiteral("Não foi possível comunicar com o servidor %1: %2").arg(where, detail));
    }
    // Reached only after a complete transfer. HTTP errors such as 404 arrive here too, since to
    // curl they are successful exchanges.
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    exchange.reply.status = static_cast<int>(status);
    return exchange.reply;
}

} // namespace repquib
