/*
 * Runs FTP operations through libcurl, one blocking call at a time, over a session that is kept
 * between calls. Each operation first has prepare() check the account and path and reset the curl
 * handle, then sets its own options on top, and ends in perform(), which runs the transfer and
 * turns the result into an outcome with a text for the user. Listings and downloads also hand
 * perform() a Receiving, which the curl callbacks feed with bytes and ask about time, so that
 * limits are enforced while data is still arriving. The order matters: options set before
 * prepare() would be lost in its reset.
 */
#include "platform/ftp_client.h"

#include "platform/curl_cause.h"
#include "platform/curl_transfer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace repquib {

struct FtpClient::Handle {
    CURLM *multi = nullptr; // keeps the session's connection between the calls
    CURL *curl = nullptr;
    QByteArray base; // "ftp://host:port"
    QByteArray url;
    QByteArray user;
    QByteArray password;

    // Either pointer may be null here, because prepare() also drops a handle of which only one
    // half could be made.
    ~Handle()
    {
        if (multi)
            curl_multi_cleanup(multi); // says QUIT on a connection still open
        if (curl)
            curl_easy_cleanup(curl);
    }
};

// What a listing or a download takes in and where it stops: the bytes (and lines) counted as
// they come, the time since the call began, and the rate over each span from the first byte on.
struct FtpClient::Receiving {
    // The reason a transfer was stopped. take() and onTime() record what they notice themselves;
    // perform() fills in Size, Time or Stalled when libcurl ended the transfer first. None after a
    // failure means that no limit was involved.
    enum class Breach { None, Size, Names, Time, Slow, Stalled };

    // One of file and bytes must be set before the transfer starts: take() prefers bytes and
    // otherwise writes to file without checking it.
    QIODevice *file = nullptr; // a download's target
    QByteArray *bytes = nullptr; // a listing
    QString subject;             // what the server sends, for the user: "a lista de /PEDIDOS"
    qint64 maxBytes = 0;
    int maxLines = 0; // 0: not counted
    int timeLimitMs = 0;
    int floorBytesPerSecond = 0;
    int floorSpanMs = 0;

    QElapsedTimer clock;
    qint64 received = 0;
    int lines = 0;
    // Stays -1 until the first byte, so the wait for the server to begin is not measured against
    // the floor rate.
    qint64 spanStartMs = -1;
    qint64 spanStartBytes = 0;
    Breach breach = Breach::None;

    // Takes a piece of what the server sends; false past a limit or when it cannot be kept.
    bool take(const char *data, qint64 length)
    {
        // Checked before anything is kept, so the stored data never exceeds the limit, while a
        // transfer of exactly maxBytes passes. With a limit of 4194304 and 4190208 received, a
        // piece of 4096 is taken and one of 4097 is refused whole.
        if (received + length > maxBytes) {
            breach = Breach::Size;
            return false;
        }
        // Names are counted by their line ends, which works however the server's data is cut into
        // pieces. With a limit of 20000, the line end number 20001 stops the listing.
        if (maxLines > 0) {
            lines += static_cast<int>(std::count(data, data + length, '\n'));
            if (lines > maxLines) {
                breach = Breach::Names;
                return false;
            }
        }
        if (spanStartMs < 0)
            spanStartMs = clock.elapsed();
        received += length;
        if (bytes) {
            bytes->append(data, static_cast<qsizetype>(length));
            return true;
        }
        // A short write ends the transfer with breach still None, so perform() reports it as a
        // failed transfer and not as a limit the server passed.
        return file->write(data, length) == length;
    }

    // Whether the time limit and the floor rate still hold.
    bool onTime()
    {
        const qint64 now = clock.elapsed();
        if (timeLimitMs > 0 && now > timeLimitMs) {
            breach = Breach::Time;
            return false;
        }
        if (floorBytesPerSecond > 0 && floorSpanMs > 0 && spanStartMs >= 0 && now - spanStartMs >= floorSpanMs) {
            // Compares bytes per second without dividing, so nothing is lost to rounding. At a
            // floor of 512 over a span of exactly 30000 ms, 15360 bytes are needed: 15359 * 1000
            // is below 512 * 30000 and counts as slow. The cast makes the product 64 bits wide
            // before it is multiplied.
            if ((received - spanStartBytes) * 1000 < static_cast<qint64>(floorBytesPerSecond) * (now - spanStartMs)) {
                breach = Breach::Slow;
                return false;
            }
            // A new span starts from here with its own byte count, so a fast beginning cannot make
            // up for a later crawl.
            spanStartMs = now;
            spanStartBytes = received;
        }
        return true;
    }
};

namespace {

void initialiseCurlOnce()
{
    // libcurl's global set-up belongs to the process, not to a client; the flag lets clients on
    // several threads arrive here together and still run it once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rounds milliseconds up to whole seconds, for the libcurl options that take no finer unit: 1500
// gives 2. The minimum of 1 matters because libcurl reads a low-speed time of 0 as no check at
// all.
long seconds(int milliseconds)
{
    return std::max(1L, static_cast<long>((milliseconds + 999) / 1000));
}

// "/PEDIDOS/a b.rar" as the path of an FTP address that starts at the server's root:
// "%2F" makes the first folder change absolute, each name is encoded on its own.
QByteArray urlPath(const QString &remotePath, bool folder)
{
    QByteArray path = "/%2F";
    // Empty parts are skipped, so doubled or trailing slashes in the remote path vanish.
    // "/PEDIDOS//a b.rar" becomes "/%2FPEDIDOS/a%20b.rar".
    const QStringList parts = remotePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            path += '/';
        path += QUrl::toPercentEncoding(parts.at(i));
    }
    // The closing slash is what makes libcurl treat the last name as a folder to enter and not as
    // a file to fetch. The root has no parts and stays "/%2F".
    if (folder && !parts.isEmpty())
        path += '/';
    return path;
}

// A path is absolute and has no "." or ".." steps, so it means what it says on any server.
bool plainPath(const QString &remotePath)
{
    if (!remotePath.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = remotePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Whole steps are compared, so a name such as "a..b" is accepted. Line breaks are refused
    // because rename() and remove() put the path into a raw command line, where a break would end
    // the command and start another.
    for (const QString &part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String("..") || part.contains(QLatin1Char('\r'))
            || part.contains(QLatin1Char('\n')))
            return false;
    }
    return true;
}

// Sorts libcurl's codes by what the caller can do about them. The choice has an effect beyond the
// message: perform() closes the session on ConnectionFailed and LoginDenied and keeps it on the
// others. The handle must still exist, since a time-out is looked up in it.
FtpOutcome outcomeOf(CURLcode code, CURL *curl)
{
    switch (code) {
    case CURLE_OK:
        return FtpOutcome::Ok;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_PORT_FAILED:
        return FtpOutcome::ConnectionFailed;
    case CURLE_LOGIN_DENIED:
        return FtpOutcome::LoginDenied;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED: // the folder change failed
    case CURLE_FTP_COULDNT_RETR_FILE:
        return FtpOutcome::NotFound;
    // A quote error comes from the commands that command() sends, so deleting or renaming a file
    // that does not exist ends as Refused, not as NotFound.
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
        return FtpOutcome::Refused;
    // libcurl has one code for every time-out. With no connect time measured, the server was not
    // reached; otherwise the connection stood and the exchange on it took too long.
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connected = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
        return connected == 0 ? FtpOutcome::ConnectionFailed : FtpOutcome::TransferFailed;
    }
    default:
        return FtpOutcome::TransferFailed;
    }
}

// What befell the exchange with the server of that host.
QString outcomeText(FtpOutcome outcome, const QString &host)
{
    switch (outcome) {
    case FtpOutcome::Ok: return QString();
    case FtpOutcome::ConnectionFailed: return QStringLiteral("não foi possível falar com o servidor FTP %1").arg(host);
    case FtpOutcome::LoginDenied: return QStringLiteral("o servidor FTP %1 recusou o usuário ou a senha").arg(host);
    case FtpOutcome::NotFound: return QStringLiteral("arquivo ou pasta inexistente no servidor FTP %1").arg(host);
    case FtpOutcome::Refused: return QStringLiteral("o servidor FTP %1 recusou o comando").arg(host);
    case FtpOutcome::TransferFailed: return QStringLiteral("a transferência com o servidor FTP %1 falhou").arg(host);
    case FtpOutcome::OverLimit: return QStringLiteral("o servidor FTP %1 passou dos limites da transferência").arg(host);
    case FtpOutcome::Interrupted: return QStringLiteral("a comunicação com o servidor FTP %1 foi interrompida").arg(host);
    }
    return QString();
}

// Joins the operation, what befell it and, when there is one, the detail in parentheses, in the
// form "Envio de /a.rar: ... (detail)".
FtpResult failure(FtpOutcome outcome, const QString &what, const QString &host, const QString &detail)
{
    QString text = what + QStringLiteral(": ") + outcomeText(outcome, host);
    if (!detail.isEmpty())
        text += QStringLiteral(" (") + detail + QLatin1Char(')');
    return {outcome, text};
}

// A listing or download past its time limit or below its floor rate is stopped.
int progress(void *receiving, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // Anything but 0 makes libcurl abort the transfer. onTime() has recorded the breach by then,
    // and perform() reads that rather than the abort code.
    return static_cast<FtpClient::Receiving *>(receiving)->onTime() ? 0 : 1;
}

size_t receive(char *data, size_t size, size_t count, void *receiving)
{
    const auto length = static_cast<qint64>(size * count);
    // Returning fewer bytes than were offered is how a write callback tells libcurl to stop; it
    // then ends with a write error.
    return static_cast<FtpClient::Receiving *>(receiving)->take(data, length) ? size * count : 0;
}

// Uses a larger unit only when it divides evenly, so the limit is shown exactly: 536870912 gives
// "512 MB", while 1536 stays "1536 bytes".
QString sizeText(qint64 bytes)
{
    constexpr qint64 kilo = 1024;
    if (bytes >= kilo * kilo && bytes % (kilo * kilo) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (kilo * kilo));
    if (bytes >= kilo && bytes % kilo == 0)
        return QStringLiteral("%1 KB").arg(bytes / kilo);
    return QStringLiteral("%1 bytes").arg(bytes);
}

// "1 segundo", "3 segundos".
QString secondsText(long count)
{
    return count == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(count);
}

// What the server did past a limit, naming it.
QString breachText(const FtpClient::Receiving &r, const QString &host, int stallMs)
{
    using Breach = FtpClient::Receiving::Breach;
    const QString server = QStringLiteral("O servidor FTP ") + host;
    const QString stopped = QStringLiteral("; a transferência foi interrompida e nada dela foi guardado");
    switch (r.breach) {
    case Breach::Size:
        return QStringLiteral("%1 mandou %2 com mais de %3 (o limite)%4").arg(server, r.subject, sizeText(r.maxBytes), stopped);
    case Breach::Names:
        return QStringLiteral("%1 mandou %2 com mais de %3 nomes%4").arg(server, r.subject).arg(r.maxLines).arg(stopped);
    case Breach::Time:
        return QStringLiteral("%1 não terminou de mandar %2 em %3%4")
            .arg(server, r.subject, secondsText((r.timeLimitMs + 999) / 1000), stopped);
    case Breach::Slow:
        return QStringLiteral("%1 mandou %2 a menos de %3 bytes por segundo%4")
            .arg(server, r.subject)
            .arg(r.floorBytesPerSecond)
            .arg(stopped);
    case Breach::Stalled:
        // Passes through the same rounding as the low-speed time given to libcurl, so the message
        // names the wait that was really applied.
        return QStringLiteral("%1 parou de mandar %2 por %3%4").arg(server, r.subject, secondsText(seconds(stallMs)), stopped);
    case Breach::None:
        break;
    }
    return QString();
}

size_t readFile(char *buffer, size_t size, size_t count, void *file)
{
    const qint64 read = static_cast<QFile *>(file)->read(buffer, static_cast<qint64>(size * count));
    // A return of 0 would tell libcurl that the file has ended, so a read error needs the abort
    // code to make the upload fail.
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

// Swallows output nobody asked for. Without a write function libcurl would print it to standard
// output.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

} // namespace

FtpClient::FtpClient(FtpAccount account, FtpSettings settings)
    : m_account(std::move(account)), m_settings(settings)
{
}

// Defined here, where Handle is a complete type; the unique_ptr in the header could not destroy it
// otherwise.
FtpClient::~FtpClient() = default;

// Every operation starts here, and perform() may only follow a true result. The host, port and
// path are checked before the handle is touched, so a bad argument leaves an open session as it
// was. On false, error holds the result to return.
bool FtpClient::prepare(const QString &remotePath, bool folder, FtpResult &error)
{
    initialiseCurlOnce();
    const QString host = m_account.host.trimmed();
    QUrl server;
    server.setScheme(QStringLiteral("ftp"));
    server.setHost(host, QUrl::StrictMode);
    // A port out of range is replaced by 21 only to build the address, so that the check below
    // judges the host alone. The port then gets its own message further down.
    server.setPort(m_account.port > 0 && m_account.port <= 65535 ? m_account.port : 21);
    if (host.isEmpty() || !server.isValid() || server.host().isEmpty()) {
        error = {FtpOutcome::ConnectionFailed, QStringLiteral("Servidor FTP inválido: \"%1\"").arg(host)};
        return false;
    }
    if (m_account.port <= 0 || m_account.port > 65535) {
        error = {FtpOutcome::ConnectionFailed,
                 QStringLiteral("Porta FTP inválida para o servidor %1: %2").arg(host).arg(m_account.port)};
        return false;
    }
    if (!plainPath(remotePath)) {
        error = {FtpOutcome::NotFound, QStringLiteral("Caminho inválido no servidor FTP %1: %2").arg(host, remotePath)};
        return false;
    }
    // The handle is made on first use and again after disconnect(), so an operation can open a
    // session without connect() having been called.
    if (!m_handle) {
        m_handle = std::make_unique<Handle>();
        m_handle->multi = curl_multi_init();
        m_handle->curl = curl_easy_init();
        if (!m_handle->multi || !m_handle->curl) {
            m_handle.reset();
            error = {FtpOutcome::ConnectionFailed, QStringLiteral("A biblioteca de FTP não pôde ser iniciada")};
            return false;
        }
    }
    CURL *curl = m_handle->curl;
    // Clears what the previous operation set, such as upload mode, the no-body flag or pointers to
    // its local objects, which would otherwise carry over into this one.
    curl_easy_reset(curl); // keeps the open connection for this call
    m_handle->base = server.toEncoded();
    m_handle->url = m_handle->base + urlPath(remotePath, folder);
    m_handle->user = m_account.user.toUtf8();
    m_handle->password = m_account.password.toUtf8();

    curl_easy_setopt(curl, CURLOPT_URL, m_handle->url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_handle->user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_handle->password.constData());
    // Keeps libcurl from using signals for its time-outs, which is required when several threads
    // are in play.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L); // binary
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_settings.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds(m_settings.responseTimeoutMs));
    // Less than one byte a second for the whole stall time ends the transfer as a time-out, which
    // perform() may then report as Stalled.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds(m_settings.stallTimeoutMs));
    if (m_settings.passive) {
        curl_easy_setopt(curl, CURLOPT_FTPPORT, nullptr);
    } else {
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-"); // the address of the control connection
        curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(m_settings.connectTimeoutMs));
    }
    return true;
}

// Runs the transfer set up on the handle and explains its end. The causes are tried in order:
// success, interruption, a limit of the listing or download, and only then libcurl's own code,
// because the earlier ones would otherwise show up as a vague transfer error.
FtpResult FtpClient::perform(const QString &what, Receiving *receiving)
{
    CURL *curl = m_handle->curl;
    if (receiving) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, receiving);
        // libcurl makes no progress calls while this option is on, and without them onTime() would
        // not be asked.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, receive);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, receiving);
        // Lets libcurl refuse a file whose announced size is already too large, before its data
        // comes; take() still counts in case no size is announced.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(receiving->maxBytes));
        // A last guard should the progress calls stop coming: the limit is checked there first.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(receiving->timeLimitMs) + 2000L);
        receiving->clock.start();
    }
    bool interrupted = false;
    const CURLcode code = performWatched(m_handle->multi, curl, [this, &interrupted] {
        if (m_waitHook)
            m_waitHook();
        interrupted = m_interruption && m_interruption();
        return !interrupted;
    });
    // Success is tested before the interruption, so a transfer that had already completed is not
    // reported as Interrupted.
    if (code == CURLE_OK) {
        m_connected = true;
        return FtpResult::success();
    }
    const QString host = m_account.host.trimmed();
    if (interrupted) {
        disconnect(); // the session may stand in the middle of a reply
        return failure(FtpOutcome::Interrupted, what, host, {});
    }
    // libcurl can stop a transfer before the callbacks notice why, so its code is translated here.
    // With a limit of 120000 ms, a time-out at 122000 is Time; one at 45000 is Stalled if data had
    // begun to come. If none had, it stays None and is sorted by outcomeOf().
    if (receiving && receiving->breach == Receiving::Breach::None) {
        if (code == CURLE_FILESIZE_EXCEEDED)
            receiving->breach = Receiving::Breach::Size;
        else if (code == CURLE_OPERATION_TIMEDOUT && receiving->clock.elapsed() >= receiving->timeLimitMs)
            receiving->breach = Receiving::Breach::Time;
        else if (code == CURLE_OPERATION_TIMEDOUT && receiving->spanStartMs >= 0)
            receiving->breach = Receiving::Breach::Stalled;
    }
    if (receiving && receiving->breach != Receiving::Breach::None)
        return {FtpOutcome::OverLimit, breachText(*receiving, host, m_settings.stallTimeoutMs)};
    const FtpOutcome outcome = outcomeOf(code, curl);
    // Read before disconnect() below, which frees the curl handle.
    long serverReply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &serverReply);
    // A session that failed to connect or log in is dropped so that the next call starts afresh.
    // After a missing file or a refused command the connection is still usable and is kept.
    if (outcome == FtpOutcome::ConnectionFailed || outcome == FtpOutcome::LoginDenied)
        disconnect();
    return failure(outcome, what, host, curlCauseText(code, serverReply));
}

FtpResult FtpClient::connect()
{
    FtpResult error;
    if (!prepare(QStringLiteral("/"), true, error)) {
        m_connected = false;
        return error;
    }
    curl_easy_setopt(m_handle->curl, CURLOPT_NOBODY, 1L); // log in, change to the root, transfer nothing
    FtpResult result = perform(QStringLiteral("Conexão com %1").arg(m_account.host.trimmed()));
    // Some failures, such as a refused folder change, leave the handle in place, so the flag is
    // set from the result and not from the handle.
    m_connected = result.ok();
    return result;
}

void FtpClient::disconnect()
{
    m_handle.reset();
    m_connected = false;
}

FtpResult FtpClient::upload(const QString &localPath, const QString &remotePath)
{
    const QString what = QStringLiteral("Envio de %1").arg(remotePath);
    // Opened before prepare(), so an unreadable local file is reported without contacting the
    // server.
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return {FtpOutcome::TransferFailed, QStringLiteral("%1 não pode ser lido: %2").arg(localPath, file.errorString())};
    FtpResult error;
    if (!prepare(remotePath, false, error))
        return error;
    CURL *curl = m_handle->curl;
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFile);
    // libcurl keeps this pointer to a local object. That holds because perform() blocks until the
    // transfer ends, and the next prepare() clears the option.
    curl_easy_setopt(curl, CURLOPT_READDATA, &file);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    return perform(what);
}

FtpResult FtpClient::fileSize(const QString &remotePath, qint64 &size)
{
    // Stays -1 on every failure, so a caller can tell it from an empty file, whose size is 0.
    size = -1;
    FtpResult error;
    if (!prepare(remotePath, false, error))
        return error;
    CURL *curl = m_handle->curl;
    // Asks about the file without fetching its content.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    FtpResult result = perform(QStringLiteral("Tamanho de %1").arg(remotePath));
    if (!result.ok())
        return result;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length < 0)
        return failure(FtpOutcome::NotFound, QStringLiteral("Tamanho de %1").arg(remotePath), m_account.host.trimmed(),
                       QStringLiteral("o servidor não informou o tamanho"));
    size = static_cast<qint64>(length);
    return result;
}

// prepare() is given remotePath just to have it checked; the address is then replaced by the root,
// since the path travels inside the commands themselves.
FtpResult FtpClient::command(const QString &remotePath, const QStringList &commands, const QString &what)
{
    FtpResult error;
    if (!prepare(remotePath, false, error))
        return error;
    curl_slist *list = nullptr;
    for (const QString &line : commands)
        list = curl_slist_append(list, line.toUtf8().constData());
    // libcurl uses the list without copying it, so it must live until perform() has returned.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> owned(list, curl_slist_free_all);
    // The commands run on the session's connection at the server's root.
    curl_easy_setopt(m_handle->curl, CURLOPT_URL, (m_handle->base + '/').constData());
    curl_easy_setopt(m_handle->curl, CURLOPT_NOBODY, 1L);
    // Sent in order, stopping at the first one the server refuses: if RNFR fails, RNTO is not
    // sent.
    curl_easy_setopt(m_handle->curl, CURLOPT_QUOTE, list);
    return perform(what);
}

FtpResult FtpClient::rename(const QString &fromPath, const QString &toPath)
{
    // command() checks only the path it is given, which is the old name, so the new one is checked
    // here before it enters a command line.
    if (!plainPath(toPath))
        return {FtpOutcome::NotFound,
                QStringLiteral("Caminho inválido no servidor FTP %1: %2").arg(m_account.host.trimmed(), toPath)};
    return command(fromPath, {QStringLiteral("RNFR ") + fromPath, QStringLiteral("RNTO ") + toPath},
                   QStringLiteral("Troca do nome de %1 para %2").arg(fromPath, toPath));
}

FtpResult FtpClient::remove(const QString &remotePath)
{
    return command(remotePath, {QStringLiteral("DELE ") + remotePath}, QStringLiteral("Exclusão de %1").arg(remotePath));
}

FtpResult FtpClient::list(const QString &remoteFolder, QStringList &names)
{
    names.clear();
    FtpResult error;
    if (!prepare(remoteFolder, true, error))
        return error;
    QByteArray listing;
    Receiving receiving;
    receiving.bytes = &listing;
    receiving.subject = QStringLiteral("a lista de ") + remoteFolder;
    receiving.maxBytes = m_settings.maxListingBytes;
    receiving.maxLines = m_settings.maxListingNames;
    receiving.timeLimitMs = m_settings.listingTimeLimitMs;
    receiving.floorBytesPerSecond = m_settings.floorBytesPerSecond;
    receiving.floorSpanMs = m_settings.floorSpanMs;
    // Asks for bare names, one per line, instead of a detailed listing whose layout differs
    // between servers.
    curl_easy_setopt(m_handle->curl, CURLOPT_DIRLISTONLY, 1L);
    FtpResult result = perform(QStringLiteral("Lista de %1").arg(remoteFolder), &receiving);
    if (!result.ok())
        return result;
    // Trimming removes the carriage return left by the split, and the piece after the last line
    // end is empty and skipped. "/PEDIDOS/a.rar\r" gives "a.rar"; without a slash lastIndexOf is
    // -1, so mid(0) keeps the whole name.
    for (const QByteArray &line : listing.split('\n')) {
        QString name = QString::fromUtf8(line.trimmed());
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1); // some servers answer with the folder
        if (!name.isEmpty())
            names << name;
    }
    return result;
}

FtpResult FtpClient::download(const QString &remotePath, const QString &localPath)
{
    const QString what = QStringLiteral("Recebimento de %1").arg(remotePath);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). Any return
    // before that discards what came and leaves an existing local file untouched.
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly))
        return {FtpOutcome::TransferFailed, QStringLiteral("%1 não pode ser criado: %2").arg(localPath, file.errorString())};
    FtpResult error;
    if (!prepare(remotePath, false, error))
        return error;
    // maxLines stays 0, because line-end bytes in a binary file mean nothing.
    Receiving receiving;
    receiving.file = &file;
    receiving.subject = remotePath;
    receiving.maxBytes = m_settings.maxDownloadBytes;
    receiving.timeLimitMs = m_settings.downloadTimeLimitMs;
    receiving.floorBytesPerSecond = m_settings.floorBytesPerSecond;
    receiving.floorSpanMs = m_settings.floorSpanMs;
    FtpResult result = perform(what, &receiving);
    if (!result.ok())
        return result;
    if (!file.commit())
        return {FtpOutcome::TransferFailed, QStringLiteral("%1 não pode ser gravado: %2").arg(localPath, file.errorString())};
    return result;
}

} // namespace repquib
