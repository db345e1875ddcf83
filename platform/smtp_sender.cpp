/*
 * Sends one mail message through libcurl and sorts the result into a small set of outcomes.
 * Settings and addresses are checked first, so bad ones are reported without opening a connection.
 * The transfer is then set up on one handle, run in a single blocking call that pulls the message
 * through a read callback, and its error code and text are translated. libcurl keeps pointers to
 * the recipient list, the upload state and the error buffer, so these must stay alive until the
 * transfer has ended.
 */
#include "platform/smtp_sender.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace repquib {

namespace {

struct CurlHandleDeleter {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
struct CurlListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlHandleDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// Runs the global set-up a single time, even when several threads send their first message at
// once.
void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Feeds the message to libcurl, which also escapes lines that start with a dot.
struct Upload {
    // A reference, not a copy: the message must outlive the transfer.
    const QByteArray &data;
    qsizetype offset = 0;
};

// Called repeatedly by libcurl, each time copying as much as fits and moving the offset on. With
// 100 bytes left and room for 64 it hands over 64, then 36, then 0, which tells libcurl that the
// message is complete.
size_t readMessage(char *buffer, size_t size, size_t count, void *userData)
{
    auto *upload = static_cast<Upload *>(userData);
    const qsizetype room = static_cast<qsizetype>(size * count);
    const qsizetype left = upload->data.size() - upload->offset;
    const qsizetype chunk = std::min(room, left);
    if (chunk > 0) {
        std::memcpy(buffer, upload->data.constData() + upload->offset, static_cast<size_t>(chunk));
        upload->offset += chunk;
    }
    return static_cast<size_t>(chunk);
}

SmtpResult failure(SmtpOutcome outcome, QString error)
{
    return {outcome, std::move(error)};
}

// The system's own authorities and the extra file, as one bundle.
bool caBundle(CURL *handle, const QString &extraCaFile, QByteArray &bundle, QString &error)
{
    QFile extra(extraCaFile);
    if (!extra.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("O arquivo de certificados %1 não pode ser lido: %2").arg(extraCaFile, extra.errorString());
        return false;
    }
    // The path of the system's bundle comes from libcurl itself. If there is none, or it cannot be
    // read, the extra file stands alone.
    char *systemFile = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CAINFO, &systemFile) == CURLE_OK && systemFile) {
        QFile system(QString::fromLocal8Bit(systemFile));
        if (system.open(QIODevice::ReadOnly))
            bundle = system.readAll() + '\n';
    }
    // The line break added after the system's part keeps its last line from running into the first
    // line of this file.
    bundle += extra.readAll();
    return true;
}

// Needs the handle still alive, because a time-out is told apart by what the handle recorded, and
// the error text, because one libcurl code covers several refusals.
SmtpOutcome outcomeOf(CURLcode code, CURL *handle, const QString &text)
{
    switch (code) {
    case CURLE_OK:
        return SmtpOutcome::Sent;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_WEIRD_SERVER_REPLY:
        return SmtpOutcome::ConnectionFailed;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
        return SmtpOutcome::TlsFailed;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return SmtpOutcome::AuthenticationFailed;
    case CURLE_OPERATION_TIMEDOUT: {
        // A connect time of zero means that the connection was never made; otherwise the time ran
        // out later, during the dialogue or the message.
        curl_off_t connected = 0;
        curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connected);
        return connected == 0 ? SmtpOutcome::ConnectionFailed : SmtpOutcome::TransmissionFailed;
    }
    default:
        // A refused MAIL FROM or RCPT TO ends the transfer as a send error.
        if (text.startsWith(QLatin1String("RCPT failed")) || text.startsWith(QLatin1String("MAIL failed")))
            return SmtpOutcome::RecipientRefused;
        return SmtpOutcome::TransmissionFailed;
    }
}

QByteArray angleAddress(const QString &address)
{
    return '<' + address.toUtf8() + '>';
}

} // namespace

bool isEnvelopeAddress(const QString &address)
{
    if (address.isEmpty() || address.size() > 254)
        return false;
    for (const QChar c : address) {
        // A line break would end the SMTP command and a bracket would close the address early, so
        // control characters, spaces and brackets are refused. Characters beyond ASCII pass.
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    }
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    // First and last "@" must be the same one, with text on both sides: "a@b" passes, "a@" and
    // "a@b@c" do not.
    return at > 0 && at < address.size() - 1 && address.indexOf(QLatin1Char('@')) == at;
}

SmtpResult sendSmtpMessage(const SmtpServer &server, const SmtpEnvelope &envelope, const QByteArray &message)
{
    initialiseCurl();
    if (server.host.trimmed().isEmpty())
        return failure(SmtpOutcome::ConnectionFailed, QStringLiteral("Servidor SMTP não informado"));
    if (!isEnvelopeAddress(envelope.from))
        return failure(SmtpOutcome::RecipientRefused, QStringLiteral("Remetente inválido: %1").arg(envelope.from));
    if (envelope.recipients.isEmpty())
        return failure(SmtpOutcome::RecipientRefused, QStringLiteral("Nenhum destinatário"));
    for (const QString &recipient : envelope.recipients) {
        if (!isEnvelopeAddress(recipient))
            return failure(SmtpOutcome::RecipientRefused, QStringLiteral("Destinatário inválido: %1").arg(recipient));
    }

    QUrl url;
    url.setScheme(server.security == SmtpSecurity::ImplicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    // In strict mode a host name that is not well formed is not corrected but leaves the URL
    // without a host, which the check below reports.
    url.setHost(server.host.trimmed(), QUrl::StrictMode);
    // A port out of range is left out, and libcurl then takes the usual one for the scheme.
    if (server.port > 0 && server.port <= 65535)
        url.setPort(server.port);
    if (!url.isValid() || url.host().isEmpty())
        return failure(SmtpOutcome::ConnectionFailed, QStringLiteral("Servidor SMTP inválido: %1").arg(server.host));

    CurlHandle handle(curl_easy_init());
    if (!handle)
        return failure(SmtpOutcome::ConnectionFailed, QStringLiteral("A biblioteca de e-mail não pôde ser iniciada"));
    CURL *h = handle.get();
    // Starts empty, so that a failure for which libcurl writes no text can be recognised after the
    // transfer.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    const QByteArray urlText = url.toEncoded();
    curl_easy_setopt(h, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(server.connectTimeoutMs));
    // The server's replies and the flow of the message both count against the read time-out.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>((server.readTimeoutMs + 999) / 1000));
    // Less than one byte a second for the whole period counts as a stall. Milliseconds are rounded
    // up to seconds (1500 gives 2), because 500 cut down to 0 would switch this limit off.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>((server.readTimeoutMs + 999) / 1000));

    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // With this value a server that does not offer STARTTLS fails the transfer, which comes out as
    // TlsFailed; the "if offered" choice goes on in plain instead.
    long useSsl = CURLUSESSL_ALL;
    if (server.security == SmtpSecurity::Plain)
        useSsl = CURLUSESSL_NONE;
    else if (server.security == SmtpSecurity::StartTlsIfOffered)
        useSsl = CURLUSESSL_TRY;
    curl_easy_setopt(h, CURLOPT_USE_SSL, useSsl);
    QByteArray bundle;
    if (server.security != SmtpSecurity::Plain && !server.extraCaFile.isEmpty()) {
        QString error;
        if (!caBundle(h, server.extraCaFile, bundle, error))
            return failure(SmtpOutcome::TlsFailed, error);
        // The blob takes the place of libcurl's default bundle, which is why the system's
        // certificates were merged in. libcurl copies the bytes, so the local structure may go.
        curl_blob blob{bundle.data(), static_cast<size_t>(bundle.size()), CURL_BLOB_COPY};
        curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
    }

    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    // Only a connection that cannot stay plain carries them, unless the user chose otherwise.
    const bool tlsCertain = server.security == SmtpSecurity::ImplicitTls || server.security == SmtpSecurity::StartTls;
    const bool credentials = tlsCertain || server.credentialsOverPlain;
    // When the connection could stay plain and the user did not allow it, the login is left out
    // without an error and the message is sent unauthenticated.
    if (credentials && !user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }

    const QByteArray from = angleAddress(envelope.from);
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_slist *recipients = nullptr;
    for (const QString &recipient : envelope.recipients)
        recipients = curl_slist_append(recipients, angleAddress(recipient).constData());
    // libcurl does not copy this list; the owner frees it when the function returns, after the
    // transfer.
    CurlList recipientList(recipients);
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients);

    Upload upload{message};
    curl_easy_setopt(h, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(h, CURLOPT_READDATA, &upload);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK)
        return {SmtpOutcome::Sent, {}};
    QString text = QString::fromLocal8Bit(errorBuffer).trimmed();
    // The general description of the code stands in when the buffer is empty.
    if (text.isEmpty())
        text = QString::fromLatin1(curl_easy_strerror(code));
    return failure(outcomeOf(code, h, text), text);
}

} // namespace repquib
