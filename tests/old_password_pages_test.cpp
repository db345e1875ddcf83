// The passwords an older version kept in clear leave the database files, not only their columns:
// the start-up that protects them writes each database that held them anew, safely, and only then.
#include "app/login_check.h"
#include "app/old_password_pages.h"
#include "app/startup.h"
#include "app/stored_passwords.h"
#include "backup/database_rewrite.h"
#include "data/db_error.h"
#include "data/main_window_fields.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "exchange/ftp_account.h"
#include "mail/email_account.h"
#include "main_window/client_list.h"
#include "platform/secret_box.h"
#include "platform/termination_requests.h"
#include "registrations/password_hash.h"
#include "tests/exchange/local_ftp_server.h"
#include "tests/startup_fake_ui.h"
#include "tests/test_databases.h"
#include "tests/test_files.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// The six passwords an older version left in clear, each in its own column.
const QString kLogin = QStringLiteral("QUIB77");         // USUSEN, user 1
const QString kFtp = LocalFtpServer::kPassword;          // CONREM
const QString kMail = QStringLiteral("Mail!9zq");        // CONFEMAIL
const QString kSalesPerson = QStringLiteral("Ana#4471"); // VENSEN, sales person 7
const QString kGeneral = QStringLiteral("Geral#5528");   // USUARIO and VENSEN 999
const QString kServerCopy = QStringLiteral("Vend#6639"); // VENDEDOR 7, as the server sent it

// The database files of a folder (the installation's, with whatever lies beside them) that hold one
// of the texts, in UTF-8 or UTF-16 of either byte order, each with the text it holds.
QStringList filesHolding(const QString &folder, const QStringList &texts)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QByteArray bytes = contentOf(path);
        for (const QString &text : texts) {
            QByteArray bigEndian;
            for (const QChar c : text)
                bigEndian += QByteArray(1, char(c.unicode() >> 8)) + char(c.unicode() & 0xFF);
            const QByteArray littleEndian(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
            if (bytes.contains(text.toUtf8()) || bytes.contains(littleEndian) || bytes.contains(bigEndian))
                found << QFileInfo(path).fileName() + QStringLiteral(": ") + text;
        }
    }
    return found;
}

// The file a path names, told apart from another one later given the same name.
ino_t fileIdentity(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// An installation with its ArqDir.txt and the program's data module, started as its main window
// starts it.
class Installation {
public:
    Installation()
    {
        QFile arqDir(arqDirPath());
        if (arqDir.open(QIODevice::WriteOnly | QIODevice::Text))
            arqDir.write((QStringList{mainFile(), masterDataFile(), dbs.path(Database::Local)}.join(QLatin1Char('\n'))
                          + QLatin1Char('\n'))
                             .toUtf8());
    }

    QString arqDirPath() const { return dbs.root() + QStringLiteral("/ArqDir.txt"); }
    QString mainFile() const { return dbs.path(Database::Main); }
    QString masterDataFile() const { return dbs.path(Database::MasterData); }

    void exec(FbConnection &db, const QString &sql, const QVariantList &values = {})
    {
        FbTransaction transaction(db);
        Statement(db, sql).exec(values);
        transaction.commit();
    }

    // The rows as an older version wrote them: every password as it was typed.
    void leaveClearPasswords(int ftpPort = 21)
    {
        FbConnection &master = dm->DalmorQuibTransFB;
        exec(master, QStringLiteral("insert into USUSEN (CODUSU, NOME, SENHA, PASTA) values (1, 'ANA', ?, '.')"),
             {kLogin});
        exec(master, QStringLiteral("insert into CONREM (Codigo, Servidor, Porta, Usuario, Senha) values (1, ?, ?, ?, ?)"),
             {QStringLiteral("127.0.0.1"), ftpPort, LocalFtpServer::kUser, kFtp});
        exec(dm->DalmorQuib, QStringLiteral("insert into CONFEMAIL (USUARIO, PORTA, SMTP, EMAIL, SENHA) values (?, 587, "
                                            "'smtp.exemplo.com.br', 'loja@exemplo.com.br', ?)"),
             {kSemUsuario, kMail});
        exec(master, QStringLiteral("insert into VENSEN (CODVEN, NOME, SENHA) values (7, 'ANA', ?)"), {kSalesPerson});
        exec(master, QStringLiteral("insert into VENSEN (CODVEN, NOME, SENHA) values (999, 'AGENCIA', ?)"), {kGeneral});
        exec(master, QStringLiteral("update USUARIO set SENHA = ? where CODIGO = 1"), {kGeneral});
        insertRow(dm->QTransf, schemaTable(QStringLiteral("VENDEDOR")),
                  {{QStringLiteral("CODIGO"), 7}, {QStringLiteral("NOME"), QStringLiteral("ANA")},
                   {QStringLiteral("SENHA"), kServerCopy}, {QStringLiteral("PERMITEENVIO"), 0}});
    }

    static QStringList allPasswords() { return {kLogin, kFtp, kMail, kSalesPerson, kGeneral, kServerCopy}; }

    // One start of the program on the installation, as its main window runs it; the user logs in.
    StartupResult start()
    {
        Startup startup(*dm, fields, clients, ui, arqDirPath());
        if (!startup.readDatabaseFolders())
            return StartupResult::Ending;
        return startup.IniciaSistema();
    }

    // The files as they rest on the disk: nothing of theirs left in the engine's cache.
    QStringList filesHoldingAPassword()
    {
        for (FbConnection *db : {&dm->DalmorQuib, &dm->DalmorQuibTransFB, &dm->DalmorLocalFB})
            db->close();
        return filesHolding(dbs.root(), allPasswords());
    }

    QVariant stored(const QString &sql) { return firstValue(dm->DalmorQuibTransFB, sql); }

    // Each password still opens what it opened: the login, the e-mail account and the remote
    // accesses compare or unseal what is stored.
    void expectEachPasswordStillWorks()
    {
        EXPECT_EQ(matchLoginPassword(stored(QStringLiteral("select SENHA from USUSEN where CODUSU = 1")), kLogin),
                  PasswordMatch::Yes);
        const std::optional<EmailAccount> mail = EmailAccounts(*dm, SecretBox()).load();
        ASSERT_TRUE(mail.has_value());
        EXPECT_EQ(mail->senha, kMail);
        for (const auto &[sql, clear] :
             {std::pair{"select SENHA from VENSEN where CODVEN = 7", kSalesPerson},
              std::pair{"select SENHA from VENSEN where CODVEN = 999", kGeneral},
              std::pair{"select SENHA from USUARIO where CODIGO = 1", kGeneral},
              std::pair{"select SENHA from VENDEDOR where CODIGO = 7", kServerCopy}}) {
            EXPECT_TRUE(remotePasswordMatches(stored(QLatin1String(sql)), clear)) << sql;
        }
    }

    // Where a crash leaves a start-up that had protected the passwords and not yet rewritten the
    // files: the passwords replaced in their columns, the files still holding the old texts.
    void protectWithoutRewriting()
    {
        OldPasswordPages pages(*dm);
        const BeforeProtecting before = [&pages](FbConnection &db) { pages.aboutToProtect(db); };
        hashClearTextPasswords(*dm, before);
        protectStoredPasswords(*dm, SecretBox(), before);
    }

    // Starts again, as the program does after it ended: a new start-up and its windows.
    StartupResult startAgain()
    {
        ui = FakeStartupUi();
        return start();
    }

    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    MainWindowFields fields;
    ClientList clients{*dm};
    FakeStartupUi ui;
};

class OldPasswordPagesTest : public ::testing::Test, protected Installation {};

TEST_F(OldPasswordPagesTest, AfterOneStartNoFileHoldsAnOldPasswordAndEachStillWorks)
{
    LocalFtpServer ftp;
    ASSERT_TRUE(ftp.started()) << ftp.startError().toStdString();
    leaveClearPasswords(ftp.port());
    ASSERT_EQ(filesHoldingAPassword().size(), allPasswords().size()) << "each password is in the files at first";

    EXPECT_EQ(start(), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.logins, 1);
    EXPECT_EQ(filesHoldingAPassword(), QStringList());
    for (const QString &file : {mainFile(), masterDataFile()})
        EXPECT_FALSE(QFileInfo::exists(oldPasswordPagesMarkOf(file))) << file.toStdString();

    expectEachPasswordStillWorks();
    FtpSettings settings;
    settings.connectTimeoutMs = 10000;
    FtpClient client(ContasFtp(*dm, SecretBox()).carrega().account(), settings);
    const FtpResult login = client.connect();
    EXPECT_TRUE(client.connected()) << login.error.toStdString();
}

// The rewrite costs time: it runs only for the database whose passwords were just protected.
TEST_F(OldPasswordPagesTest, OnlyADatabaseWhosePasswordsWereProtectedIsWrittenAnew)
{
    exec(dm->DalmorQuib, QStringLiteral("insert into CONFEMAIL (USUARIO, PORTA, SENHA) values (?, 587, ?)"),
         {kSemUsuario, kMail});
    const ino_t main = fileIdentity(mainFile());
    const ino_t masterData = fileIdentity(masterDataFile());

    ASSERT_EQ(start(), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(fileIdentity(mainFile()), main);
    EXPECT_EQ(fileIdentity(masterDataFile()), masterData);
    EXPECT_EQ(filesHoldingAPassword(), QStringList());

    const ino_t rewritten = fileIdentity(mainFile());
    ASSERT_EQ(startAgain(), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(fileIdentity(mainFile()), rewritten) << "a start with nothing to protect leaves the files alone";
    EXPECT_EQ(fileIdentity(masterDataFile()), masterData);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
}

// A crash after the passwords were protected and before their files were swapped leaves what it
// left (the engine's backup cut short and a new file made in part in the rewrite's folder, or the
// backup file an older version kept beside the database, a new file staged in part): the next
// start opens the old files, removes those leftovers and rewrites them.
TEST_F(OldPasswordPagesTest, ARewriteCutShortBeforeTheSwapIsDoneByTheNextStart)
{
    leaveClearPasswords();
    protectWithoutRewriting();
    for (FbConnection *db : {&dm->DalmorQuib, &dm->DalmorQuibTransFB})
        db->close();
    for (const QString &file : {mainFile(), masterDataFile()}) {
        ASSERT_TRUE(QFileInfo::exists(oldPasswordPagesMarkOf(file)));
        if (file == mainFile()) {
            ASSERT_TRUE(QDir().mkdir(rewriteFolderOf(file)));
            writeFile(rewriteFolderOf(file) + QStringLiteral("/copia.fbk"), contentOf(file).left(40000));
            writeFile(rewriteFolderOf(file) + QStringLiteral("/novo.fdb"), contentOf(file).left(16384));
        } else {
            writeFile(rewriteFolderOf(file), contentOf(file).left(40000));
            writeFile(stagedNameOf(file), contentOf(file).left(16384));
        }
    }
    ASSERT_FALSE(filesHoldingAPassword().isEmpty());

    EXPECT_EQ(start(), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(filesHoldingAPassword(), QStringList());
    for (const QString &file : {mainFile(), masterDataFile()}) {
        for (const QString &leftover : {oldPasswordPagesMarkOf(file), rewriteFolderOf(file), stagedNameOf(file)})
            EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
    }
    expectEachPasswordStillWorks();
}

// The rewrite takes minutes on a big database: the start-up says so, database by database. Asked by
// the system to end meanwhile (a shut-down, or a user taking the wait for a hang), it stops after
// the step under way and the program ends without the login, the database as it was and its mark
// kept; the next start does the rewrite.
TEST_F(OldPasswordPagesTest, ARequestToEndStopsTheRewriteAndTheNextStartDoesIt)
{
    leaveClearPasswords();
    const ino_t main = fileIdentity(mainFile());
    const ino_t masterData = fileIdentity(masterDataFile());
    {
        const TerminationRequests termination;
        ui.onRewriting = [](int) { std::raise(SIGTERM); };
        EXPECT_EQ(start(), StartupResult::Ending) << ui.errors.join(QLatin1Char('\n')).toStdString();
    }
    { const TerminationRequests fresh; } // forgets the request, for what follows

    EXPECT_EQ(ui.rewriting, QStringList{mainFile() + QStringLiteral(" 1/2")});
    EXPECT_EQ(ui.rewriteEnds, 1);
    EXPECT_EQ(ui.logins, 0);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(fileIdentity(mainFile()), main);
    EXPECT_EQ(fileIdentity(masterDataFile()), masterData);
    for (const QString &file : {mainFile(), masterDataFile()}) {
        EXPECT_TRUE(QFileInfo::exists(oldPasswordPagesMarkOf(file))) << file.toStdString();
        for (const QString &leftover : {rewriteFolderOf(file), stagedNameOf(file), swapMarkerOf(file)})
            EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
    }

    ASSERT_EQ(startAgain(), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.rewriting,
              (QStringList{mainFile() + QStringLiteral(" 1/2"), masterDataFile() + QStringLiteral(" 2/2")}));
    EXPECT_EQ(ui.rewriteEnds, 1);
    EXPECT_EQ(ui.logins, 1);
    EXPECT_EQ(filesHoldingAPassword(), QStringList());
    for (const QString &file : {mainFile(), masterDataFile()})
        EXPECT_FALSE(QFileInfo::exists(oldPasswordPagesMarkOf(file))) << file.toStdString();
    expectEachPasswordStillWorks();
}

// A crash between the renames of the swap: the program stops there, and the next start finishes or
// undoes the swap, opens the database and leaves no old password in it.
TEST(OldPasswordPages, ASwapCutShortIsMendedAndTheNextStartLeavesNoOldPassword)
{
    for (const int stopBefore : {1, 2}) {
        SCOPED_TRACE(stopBefore);
        Installation in;
        in.leaveClearPasswords();
        OldPasswordPages pages(*in.dm);
        const BeforeProtecting before = [&pages](FbConnection &db) { pages.aboutToProtect(db); };
        protectStoredPasswords(*in.dm, SecretBox(), before);
        int renames = 0;
        const SwapStepHook crash = [&renames, stopBefore](const QString &, const QString &) {
            return ++renames < stopBefore;
        };
        EXPECT_THROW(pages.rewrite({.progress = {}, .stop = {}, .hook = crash}), DbError);
        EXPECT_EQ(renames, stopBefore);

        EXPECT_EQ(in.startAgain(), StartupResult::Ready) << in.ui.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(in.filesHoldingAPassword(), QStringList());
        in.expectEachPasswordStillWorks();
    }
}

// Another program working on the file would lose its writes to a file swapped under it.
TEST_F(OldPasswordPagesTest, ADatabaseAnotherProgramHoldsOpenWaitsForALaterStart)
{
    leaveClearPasswords();
    auto other = std::make_unique<FbConnection>(QStringLiteral("OutroPrograma"));
    other->setDatabase(masterDataFile());
    other->open();
    const ino_t masterData = fileIdentity(masterDataFile());

    ASSERT_EQ(start(), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.front().startsWith(QStringLiteral("O BANCO DE DADOS %1 NÃO PÔDE SER REESCRITO")
                                                   .arg(QDir::toNativeSeparators(masterDataFile()))));
    EXPECT_TRUE(ui.messages.front().contains(QStringLiteral("ABERTO EM OUTRO PROGRAMA")));
    EXPECT_EQ(fileIdentity(masterDataFile()), masterData);
    EXPECT_TRUE(QFileInfo::exists(oldPasswordPagesMarkOf(masterDataFile())));
    other.reset();

    ASSERT_EQ(startAgain(), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(filesHoldingAPassword(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(oldPasswordPagesMarkOf(masterDataFile())));
}

// The file of a database on a server is the server's: the program cannot write it anew, and says so.
TEST_F(OldPasswordPagesTest, ADatabaseOnAServerIsLeftToItsAdministrator)
{
    FbConnection &master = dm->DalmorQuibTransFB;
    master.setServer(QStringLiteral("servidor.agencia.local"));
    master.setProtocol(QStringLiteral("TCPIP"));
    OldPasswordPages pages(*dm);
    pages.aboutToProtect(master);
    const QStringList notices = pages.rewrite().notices;

    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.front().contains(QStringLiteral("SERVIDOR servidor.agencia.local")));
    EXPECT_TRUE(notices.front().contains(QStringLiteral("GBAK")));
    EXPECT_FALSE(QFileInfo::exists(oldPasswordPagesMarkOf(masterDataFile())));
}

} // namespace
