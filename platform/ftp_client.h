#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace repquib {

// Where an FTP account logs in.
struct FtpAccount {
    QString host;
    int port = 21;
    QString user;
    QString password;
};

// How the connection behaves. Passive mode by default: in active mode the server connects
// back to this computer, which most routers refuse.
// A listing and a download are bounded, whatever the server sends: in bytes (and names), in
// total time and by a floor rate; past any of them the transfer is stopped and the failure says
// what the server did.
struct FtpSettings {
    bool passive = true;
    int connectTimeoutMs = 15000;  // reaching the server (and, in active mode, its call back)
    int responseTimeoutMs = 30000; // each reply of the server
    int stallTimeoutMs = 30000;    // a transfer that moves no byte for this long is abandoned

    qint64 maxListingBytes = 4LL * 1024 * 1024;
    int maxListingNames = 20000;
    int listingTimeLimitMs = 120000;
    qint64 maxDownloadBytes = 512LL * 1024 * 1024;
    int downloadTimeLimitMs = 1800000;
    // From its first byte on, a listing or download must bring at least this many bytes a second
    // over each span of floorSpanMs; 0 sets no floor.
    int floorBytesPerSecond = 512;
    int floorSpanMs = 30000;
};

enum class FtpOutcome {
    Ok,
    ConnectionFailed, // refused, unknown host, time-out, a reply that is no FTP
    LoginDenied,      // the server refused the user name or password
    NotFound,         // no such file or folder
    Refused,          // the server refused a command (rights, a name in use...)
    TransferFailed,   // the data connection broke or a transfer did not complete
    OverLimit,        // the server sent more, for longer or slower than a listing or download may take
    Interrupted,      // the interruption asked the call to end
};

struct FtpResult {
    FtpOutcome outcome = FtpOutcome::TransferFailed;
    // What went wrong, for the user, naming the server; never holds the password.
    QString error;

    bool ok() const { return outcome == FtpOutcome::Ok; }
    static FtpResult success() { return {FtpOutcome::Ok, {}}; }
};

// One FTP session with binary transfers. The control connection opened by connect() is kept
// and reused by the later calls (and opened again when the server has dropped it); every
// call blocks until it ends, calling the wait hook every few hundredths of a second so that a
// window can repaint, and asking the interruption as often whether to give up. Remote paths are
// absolute ("/PEDIDOS/ArqEnv_1.rar").
class FtpClient {
public:
    explicit FtpClient(FtpAccount account, FtpSettings settings = {});
    ~FtpClient(); // ends the session (QUIT)
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    const FtpAccount &account() const { return m_account; }
    void setWaitHook(std::function<void()> hook) { m_waitHook = std::move(hook); }
    // Once it answers true, the call under way ends as Interrupted and the session is closed.
    void setInterruption(std::function<bool()> interruption) { m_interruption = std::move(interruption); }

    // Logs in; connected() tells the outcome afterwards.
    FtpResult connect();
    // Sends QUIT and closes the connection; nothing to do when not connected.
    void disconnect();
    bool connected() const { return m_connected; }

    // Stores the local file under the remote path, replacing a file of that name; the folder
    // must exist.
    FtpResult upload(const QString &localPath, const QString &remotePath);
    // The size of a remote file; NotFound when there is none.
    FtpResult fileSize(const QString &remotePath, qint64 &size);
    FtpResult rename(const QString &fromPath, const QString &toPath);
    FtpResult remove(const QString &remotePath);
    // The names in a remote folder (no paths), within the listing's limits.
    FtpResult list(const QString &remoteFolder, QStringList &names);
    // Copies a remote file into a local one, which is replaced only when the whole file came
    // within the download's limits; nothing of it stays otherwise.
    FtpResult download(const QString &remotePath, const QString &localPath);

    struct Handle;
    struct Receiving;

private:
    FtpResult perform(const QString &what, Receiving *receiving = nullptr);
    // Runs FTP commands of their own; remotePath is the path they act on, checked first.
    FtpResult command(const QString &remotePath, const QStringList &commands, const QString &what);
    bool prepare(const QString &remotePath, bool folder, FtpResult &error);

    FtpAccount m_account;
    FtpSettings m_settings;
    std::function<void()> m_waitHook;
    std::function<bool()> m_interruption;
    std::unique_ptr<Handle> m_handle;
    bool m_connected = false;
};

} // namespace repquib
