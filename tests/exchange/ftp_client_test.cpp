// The FTP layer against a local pyftpdlib server: binary transfers in passive and active
// mode, the listing, renames and removals, each kind of failure told apart, and servers that
// send without end or at a trickle stopped at the limits.
#include "platform/ftp_client.h"
#include "tests/exchange/file_helpers.h"
#include "tests/exchange/local_ftp_server.h"
#include "tests/peak_memory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {

TEST(FtpClient, TransfersBinaryFilesInBothModesOnTheAccountsPort)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    QTemporaryDir dir;
    // The length is given because the text holds a zero byte: without it the array would stop at
    // 17 bytes. The mixed line ends and the bytes after them would show a transfer made in text
    // mode.
    QByteArray payload("linha 1\r\nlinha 2\n\x00\x1A\xFF", 20);
    payload += QByteArray(300000, 'z'); // long enough for the wait hook to run
    const QString local = dir.filePath(QStringLiteral("ArqEnv_1.rar"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(payload);
    // Closed before the upload, so that the buffered bytes are on disk when the client opens the
    // file.
    file.close();

    // Both modes use the same server and names, so each round has to leave the folder empty for
    // the next one's listing to match.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        FtpSettings settings;
        settings.passive = passive;
        FtpClient ftp(server.account(), settings);
        int waits = 0;
        ftp.setWaitHook([&waits] { ++waits; });
        ASSERT_TRUE(ftp.connect().ok());
        EXPECT_TRUE(ftp.connected());

        // Sent under a temporary name, measured on the server and then renamed; a ".parte" left
        // behind would show in the listing below.
        ASSERT_TRUE(ftp.upload(local, QStringLiteral("/PEDIDOS/ArqEnv_1.rar.parte")).ok());
        EXPECT_GT(waits, 0);
        qint64 size = 0;
        ASSERT_TRUE(ftp.fileSize(QStringLiteral("/PEDIDOS/ArqEnv_1.rar.parte"), size).ok());
        EXPECT_EQ(size, payload.size());
        ASSERT_TRUE(ftp.rename(QStringLiteral("/PEDIDOS/ArqEnv_1.rar.parte"), QStringLiteral("/PEDIDOS/ArqEnv_1.rar")).ok());
        // Read straight from the server's folder, not through the client, so a fault in the upload
        // cannot be hidden by the same fault in the download.
        EXPECT_EQ(readAll(server.path(QStringLiteral("PEDIDOS/ArqEnv_1.rar"))), payload) << "byte for byte";

        QStringList names;
        ASSERT_TRUE(ftp.list(QStringLiteral("/PEDIDOS"), names).ok());
        EXPECT_EQ(names, QStringList{QStringLiteral("ArqEnv_1.rar")});
        const QString back = dir.filePath(QStringLiteral("de volta.rar"));
        ASSERT_TRUE(ftp.download(QStringLiteral("/PEDIDOS/ArqEnv_1.rar"), back).ok());
        EXPECT_EQ(readAll(back), payload);

        ASSERT_TRUE(ftp.remove(QStringLiteral("/PEDIDOS/ArqEnv_1.rar")).ok());
        ASSERT_TRUE(ftp.list(QStringLiteral("/PEDIDOS"), names).ok());
        // The list still held the archive from the call above, so this also shows that list
        // replaces the names and does not add to them.
        EXPECT_TRUE(names.isEmpty());
        ftp.disconnect();
        EXPECT_FALSE(ftp.connected());
    }
}

TEST(FtpClient, FailuresSayWhatWentWrongWithoutThePassword)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("a.rar"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();

    // Each account differs from the working one in a single field, so each failure has one cause.
    FtpAccount down = server.account();
    down.port = LocalFtpServer::closedPort();
    FtpAccount wrong = server.account();
    wrong.password = QStringLiteral("errada-123");
    FtpAccount noHost = server.account();
    noHost.host = QStringLiteral("servidor com espaço");

    const struct {
        const char *what;
        FtpAccount account;
        FtpOutcome expected;
    } logins[] = {
        {"server down", down, FtpOutcome::ConnectionFailed},
        {"password refused", wrong, FtpOutcome::LoginDenied},
        {"no such host", noHost, FtpOutcome::ConnectionFailed},
    };
    for (const auto &c : logins) {
        SCOPED_TRACE(c.what);
        FtpClient ftp(c.account);
        const FtpResult result = ftp.connect();
        EXPECT_EQ(result.outcome, c.expected) << result.error.toStdString();
        EXPECT_FALSE(ftp.connected());
        // The message has to name the server, which the user can correct, and keep the password
        // out.
        EXPECT_TRUE(result.error.contains(c.account.host)) << result.error.toStdString();
        EXPECT_FALSE(result.error.contains(c.account.password));
    }

    FtpClient ftp(server.account());
    ASSERT_TRUE(ftp.connect().ok());
    EXPECT_EQ(ftp.upload(local, QStringLiteral("/FALTA/a.rar")).outcome, FtpOutcome::NotFound);
    qint64 size = 0;
    EXPECT_EQ(ftp.fileSize(QStringLiteral("/PEDIDOS/nenhum.rar"), size).outcome, FtpOutcome::NotFound);
    // The same missing file gives another outcome here than for fileSize: a rename is reported as
    // refused, not as not found.
    EXPECT_EQ(ftp.rename(QStringLiteral("/PEDIDOS/nenhum.rar"), QStringLiteral("/PEDIDOS/b.rar")).outcome,
              FtpOutcome::Refused);
    // Resolved, this path would be /a.rar in the root; it is expected to fail as not found
    // although /PEDIDOS exists.
    EXPECT_EQ(ftp.upload(local, QStringLiteral("/PEDIDOS/../a.rar")).outcome, FtpOutcome::NotFound);
    // In FTP a line break ends a command, so this name sent as it is would carry a second command,
    // "DELE y".
    EXPECT_EQ(ftp.remove(QStringLiteral("/PEDIDOS/x\r\nDELE y")).outcome, FtpOutcome::NotFound) << "no command slips in";
    EXPECT_TRUE(ftp.connected()) << "a refused command keeps the session";
}

// A server that sends without end, too slowly, nothing at all or what it then calls aborted is
// stopped at the limits and told in Portuguese, naming it, never in the words of the FTP library.
TEST(FtpClient, HostileServersAreStoppedAndToldWithWhatTheyDid)
{
    // The wide limits the other settings start from. Each variant tightens one kind of limit, so a
    // case can be stopped by that one alone; the speed floor of 0 lets a trickling file run on to
    // its time limit.
    FtpSettings roomy;
    roomy.maxListingBytes = 1024 * 1024;
    roomy.maxListingNames = 1000000;
    roomy.maxDownloadBytes = 1024 * 1024;
    roomy.listingTimeLimitMs = 20000;
    roomy.downloadTimeLimitMs = 20000;
    roomy.floorBytesPerSecond = 0;
    FtpSettings fewNames = roomy;
    fewNames.maxListingNames = 2000;
    // 64 * 1024 bytes, told as "64 KB"; with a million names allowed, the bytes run out first.
    FtpSettings fewBytes = roomy;
    fewBytes.maxListingBytes = 64 * 1024;
    // Under 512 bytes a second, measured over spans of one second, the listing is given up long
    // before its 20 seconds.
    FtpSettings floor = roomy;
    floor.floorBytesPerSecond = 512;
    floor.floorSpanMs = 1000;
    FtpSettings shortTime = roomy;
    shortTime.downloadTimeLimitMs = 2000;
    FtpSettings oneSecond = roomy;
    oneSecond.downloadTimeLimitMs = 1000;
    FtpSettings quick = roomy;
    quick.responseTimeoutMs = 1000;
    quick.stallTimeoutMs = 1000;

    const struct {
        const char *what;
        const char *behaviour;
        bool download;
        FtpSettings settings;
        FtpOutcome outcome;
        // The start of the message, not all of it. The one-second case goes on to the semicolon,
        // so that a plural "segundos" would not match.
        const char *told;
    } cases[] = {
        {"an endless listing, by its names", "endless-list", false, fewNames, FtpOutcome::OverLimit,
         "O servidor FTP 127.0.0.1 mandou a lista de /PEDIDOS com mais de 2000 nomes"},
        {"an endless listing, by its bytes", "endless-list", false, fewBytes, FtpOutcome::OverLimit,
         "O servidor FTP 127.0.0.1 mandou a lista de /PEDIDOS com mais de 64 KB"},
        {"an endless file", "endless-file", true, roomy, FtpOutcome::OverLimit,
         "O servidor FTP 127.0.0.1 mandou /PEDIDOS/ArqEnv_1.rar com mais de 1 MB"},
        {"a trickling listing", "trickle", false, floor, FtpOutcome::OverLimit,
         "O servidor FTP 127.0.0.1 mandou a lista de /PEDIDOS a menos de 512 bytes por segundo"},
        {"a trickling file", "trickle", true, shortTime, FtpOutcome::OverLimit,
         "O servidor FTP 127.0.0.1 não terminou de mandar /PEDIDOS/ArqEnv_1.rar em 2 segundos"},
        {"a trickling file given one second", "trickle", true, oneSecond, FtpOutcome::OverLimit,
         "O servidor FTP 127.0.0.1 não terminou de mandar /PEDIDOS/ArqEnv_1.rar em 1 segundo;"},
        {"a data connection that stays silent", "silent", false, quick, FtpOutcome::TransferFailed,
         "Lista de /PEDIDOS: a transferência com o servidor FTP 127.0.0.1 falhou (o servidor não respondeu a tempo)"},
        {"a file told aborted once sent", "aborted", true, quick, FtpOutcome::TransferFailed,
         "Recebimento de /PEDIDOS/ArqEnv_1.rar: a transferência com o servidor FTP 127.0.0.1 falhou (a transferência não "
         "terminou como o servidor anunciou; resposta 426 do servidor)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LocalFtpServer server(0, QString::fromLatin1(c.behaviour));
        ASSERT_TRUE(server.started()) << server.startError().toStdString();
        // Two bytes are enough: what matters is that the file exists and is still the same after
        // the failed transfer.
        writeFile(server.path(QStringLiteral("PEDIDOS/ArqEnv_1.rar")), "PK");
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("ArqEnv_1.rar"));
        FtpClient ftp(server.account(), c.settings);
        ASSERT_TRUE(ftp.connect().ok());

        // Taken after the connection is made, so that the difference below covers the transfer and
        // not the setting up.
        const long memoryBefore = peakMemoryKb();
        QElapsedTimer clock;
        clock.start();
        QStringList names;
        const FtpResult result = c.download ? ftp.download(QStringLiteral("/PEDIDOS/ArqEnv_1.rar"), local)
                                            : ftp.list(QStringLiteral("/PEDIDOS"), names);
        // Ten seconds lie above the tight limits of 1 and 2 seconds and below the 20 of the wide
        // settings, so a case ended by the wrong time limit fails here.
        EXPECT_LT(clock.elapsed(), 10000) << "ended within its limit";
        EXPECT_EQ(result.outcome, c.outcome) << result.error.toStdString();
        EXPECT_TRUE(result.error.startsWith(QString::fromUtf8(c.told))) << result.error.toStdString();
        // Names received before a listing was cut off are not handed over: a partial list could be
        // taken for the whole. For the downloads the list was never filled.
        EXPECT_TRUE(names.isEmpty());
        // 32 * 1024 KB is 32 MB, well above the 1 MB a transfer may bring.
        EXPECT_LT(peakMemoryKb() - memoryBefore, 32 * 1024) << "the memory did not grow with what was sent";
        // The folder was made for this case, so anything in it would be a piece of the stopped
        // download.
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "nothing of the file stays on disk";
        EXPECT_EQ(readAll(server.path(QStringLiteral("PEDIDOS/ArqEnv_1.rar"))), QByteArray("PK"))
            << "the archive stays on the server";
    }

    // The session goes on after a server that was stopped.
    LocalFtpServer server(0, QStringLiteral("endless-file"));
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    writeFile(server.path(QStringLiteral("PEDIDOS/ArqEnv_1.rar")), "PK");
    FtpClient ftp(server.account(), roomy);
    QTemporaryDir dir;
    // No connect comes before this call: the download is expected to open the session by itself.
    EXPECT_EQ(ftp.download(QStringLiteral("/PEDIDOS/ArqEnv_1.rar"), dir.filePath(QStringLiteral("a.rar"))).outcome,
              FtpOutcome::OverLimit);
    QStringList names;
    // Asked of the same client right after the stopped download: leftovers of the endless file
    // must not be read as the answer to this listing.
    ASSERT_TRUE(ftp.list(QStringLiteral("/PEDIDOS"), names).ok());
    EXPECT_EQ(names, QStringList{QStringLiteral("ArqEnv_1.rar")});
}

} // namespace repquib::testing
