// A commit over the main and the master-data databases cut short once both prepared it: the process
// making it killed before either database committed its part, between the two databases' commits
// or at any write of the engine inside them, or the second database failing there. The next
// start-up finishes it in both before anything reads them (or undoes it in both where one
// database undid its part), in place or moved, and tells only what a server's administrator must
// do.
#include "app/startup.h"
#include "data/fb_connection.h"
#include "data/fb_native.h"
#include "data/limbo_transactions.h"
#include "data/statement.h"
#include "main_window/client_list.h"
#include "tests/exchange/local_firebird_server.h"
#include "tests/page_write_kill.h"
#include "tests/patience.h"
#include "tests/startup_fake_ui.h"
#include "tests/test_databases.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace repquib;
using repquib::testing::consistencyFaults;
using repquib::testing::FakeStartupUi;
using repquib::testing::kPatienceMs;
using repquib::testing::LocalFirebirdServer;
using repquib::testing::firstValue;
using repquib::testing::TestDatabases;

namespace {

// The folder of the databases the child process writes in, the port of the Firebird server serving
// them when there is one, and where it dies: "phases" once both databases prepared the commit,
// "commits" between the two databases' commits, or a number: at that page write of the engine
// from the moment both prepared it. Set only for it.
constexpr char kChildFolder[] = "REPQUIB_INTERRUPTED_COMMIT_FOLDER";
constexpr char kChildServerPort[] = "REPQUIB_INTERRUPTED_COMMIT_SERVER_PORT";
constexpr char kChildDeath[] = "REPQUIB_INTERRUPTED_COMMIT_DEATH";
const QString kOncePrepared = QStringLiteral("phases");
const QString kBetweenTheCommits = QStringLiteral("commits");

// The databases of a folder, in-process or (with a port) through the Firebird server on this computer.
std::unique_ptr<TDMTab> dataModuleOn(const QString &folder, int serverPort)
{
    auto dm = std::make_unique<TDMTab>();
    dm->useDatabasesIn(folder);
    if (serverPort > 0) {
        for (FbConnection *db : {&dm->DalmorQuib, &dm->DalmorQuibTransFB, &dm->DalmorLocalFB}) {
            db->setServer(QStringLiteral("127.0.0.1"));
            db->setPort(serverPort);
        }
    }
    return dm;
}

// The client the child writes, with its segment.
constexpr int kClient = 501;

class InterruptedCommitTest : public ::testing::Test {
protected:
    // Starts the child process on the databases of a folder: it writes the client in the main
    // database and its segment in the master-data one, in one transaction over both, and is
    // killed where `death` says (see kChildDeath).
    std::unique_ptr<QProcess> startChild(const QString &folder, const QString &death) const
    {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kChildFolder), folder);
        environment.insert(QLatin1String(kChildServerPort), QString::number(serverPort));
        environment.insert(QLatin1String(kChildDeath), death);
        child->setProcessEnvironment(environment);
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=InterruptedCommitChild.*")});
        return child;
    }

    // Whether the child was killed; false when the commit went through before.
    static bool killed(QProcess &child)
    {
        EXPECT_TRUE(child.waitForFinished(kPatienceMs));
        const QByteArray output = child.readAll();
        if (child.exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
            return false;
        }
        return true;
    }

    // The child on the test databases.
    bool killWhileCommitting(const QString &death) { return killed(*startChild(dbs->folder(), death)); }

    // Whether either database holds the transaction in limbo.
    bool inLimbo() const
    {
        const auto dm = dataModule();
        return !limboTransactions(dm->DalmorQuib).isEmpty() || !limboTransactions(dm->DalmorQuibTransFB).isEmpty();
    }

    // Ends the transaction in limbo in one of the databases only, as the second phase would have:
    // what a kill right after that leaves.
    void endInOneDatabaseOnly(FbConnection TDMTab::*database, bool commit)
    {
        const auto dm = dataModule();
        FbConnection &db = (*dm).*database;
        char number[4];
        qToLittleEndian(static_cast<qint32>(limboTransactions(db).value(0)), number);
        ISC_STATUS_ARRAY status = {};
        isc_tr_handle transaction = 0;
        isc_reconnect_transaction(status, &db.native().handle, &transaction, sizeof number, number);
        ASSERT_FALSE(failed(status)) << engineMessages(status).toStdString();
        if (commit)
            isc_commit_transaction(status, &transaction);
        else
            isc_rollback_transaction(status, &transaction);
        ASSERT_FALSE(failed(status)) << engineMessages(status).toStdString();
    }

    // The databases where they are now.
    std::unique_ptr<TDMTab> dataModule() const { return dataModuleOn(movedTo.isEmpty() ? dbs->folder() : movedTo, serverPort); }

    // The start-up brings the system up saying nothing, the client and its segment read as given
    // ("1/1" both stored, "0/0" neither), and no database holds anything in limbo (the next start
    // has nothing to do).
    void expectSettledByTheStartUp(const char *expected)
    {
        FakeStartupUi ui;
        EXPECT_EQ(start(ui), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored(), QLatin1String(expected));
        EXPECT_FALSE(inLimbo());
    }

    // The three databases of the folder, and the server when there is one.
    void writeArqDir(const QString &folder)
    {
        const QDir dir(folder);
        QStringList lines;
        for (Database db : {Database::Main, Database::MasterData, Database::Local})
            lines << dir.filePath(databaseFileName(db));
        if (serverPort > 0)
            lines << QString() << QString() << QString() << QStringLiteral("TCPIP") << QStringLiteral("127.0.0.1")
                  << QString::number(serverPort);
        QFile file(arqDirPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }

    // The program's start-up on the databases ArqDir.txt names.
    StartupResult start(FakeStartupUi &ui)
    {
        const auto dm = dataModule();
        MainWindowFields fields;
        ClientList clients(*dm);
        Startup startup(*dm, fields, clients, ui, arqDirPath());
        if (!startup.readDatabaseFolders())
            return StartupResult::Ending;
        return startup.IniciaSistema();
    }

    // The client and its segment as the two databases hold them: "1/1" when both do, "0/0" when
    // neither. A row in limbo throws.
    QString stored()
    {
        const auto dm = dataModule();
        const auto count = [](FbConnection &db, const char *sql) {
            return firstValue(db, QLatin1String(sql), {kClient}).toInt();
        };
        return QStringLiteral("%1/%2")
            .arg(count(dm->DalmorQuib, "select count(*) from CLIENTE where CODIGO = ?"))
            .arg(count(dm->DalmorQuibTransFB, "select count(*) from SEGCLI where CODCLI = ?"));
    }

    QString arqDirPath() const { return dbs->root() + QStringLiteral("/ArqDir.txt"); }

    std::unique_ptr<TestDatabases> dbs = std::make_unique<TestDatabases>();
    QString movedTo; // the folder the databases were moved to, if they were
    int serverPort = 0;
};

} // namespace

// Run by InterruptedCommitTest in a process of its own, which dies where it is told.
TEST(InterruptedCommitChild, DiesWhileCommittingOverTwoDatabases)
{
    const QString folder = qEnvironmentVariable(kChildFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by InterruptedCommitTest in a process of its own";
    const auto dm = dataModuleOn(folder, qEnvironmentVariableIntValue(kChildServerPort));
    const QString death = qEnvironmentVariable(kChildDeath);
    static int write = 0;
    write = death.toInt();
    if (death == kOncePrepared)
        FbNativeTransaction::betweenCommitPhases = [] { std::raise(SIGKILL); };
    else if (death == kBetweenTheCommits)
        FbNativeTransaction::betweenTheCommits = [] { std::raise(SIGKILL); };
    else
        FbNativeTransaction::betweenCommitPhases = [] { repquib::testing::killAtPageWrite(write); };
    FbTransaction both(dm->DalmorQuib, dm->DalmorQuibTransFB);
    Statement(dm->DalmorQuib, QStringLiteral("insert into CLIENTE (CODIGO, NOME) values (?, 'CLIENTE MOVIDO')"))
        .exec({kClient});
    Statement(dm->DalmorQuibTransFB,
              QStringLiteral("insert into SEGCLI (CODCLI, CODSEG, DESCRICAO) values (?, 1, 'ATACADO')"))
        .exec({kClient});
    both.commit();
    repquib::testing::killAtPageWrite(0); // what the program writes after the commit does not count
    EXPECT_GT(write, 0) << "the commit was not cut short";
}

// Killed once both databases prepared it, before either committed it: both agreed to keep it, and
// the start-up commits it in both; killed between the two databases' commits, it commits it in the
// master-data one. Once the main database committed it (its commit comes first), it is committed
// in the master-data one too; once one database rolled it back, it is rolled back in the other.
// Either way every row reads again, and the next start has nothing to do.
TEST_F(InterruptedCommitTest, TheStartUpFinishesOrUndoesItInBothDatabasesBeforeAnythingReadsThem)
{
    const struct {
        const char *name;
        const QString &death;
        FbConnection TDMTab::*endedIn;
        bool committed;
        const char *stored;
    } cases[] = {
        {"both databases only prepared it", kOncePrepared, nullptr, false, "1/1"},
        {"the main database committed it", kBetweenTheCommits, nullptr, false, "1/1"},
        {"the main database committed it by hand", kOncePrepared, &TDMTab::DalmorQuib, true, "1/1"},
        {"the master-data database rolled it back", kOncePrepared, &TDMTab::DalmorQuibTransFB, false, "0/0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dbs = std::make_unique<TestDatabases>();
        ASSERT_TRUE(killWhileCommitting(c.death));
        ASSERT_TRUE(inLimbo());
        EXPECT_TRUE(consistencyFaults(dbs->folder()).join(QLatin1Char('\n')).contains(QLatin1String("a transaction in limbo")))
            << "the check of the databases' consistency names it";
        if (c.endedIn) {
            ASSERT_NO_FATAL_FAILURE(endInOneDatabaseOnly(c.endedIn, c.committed));
        }
        writeArqDir(dbs->folder());
        ASSERT_NO_FATAL_FAILURE(expectSettledByTheStartUp(c.stored));
    }
}

// The data folder moved after the crash: the databases the transaction names are not where it
// left them, and the start-up finds each by its file's name in the folder ArqDir.txt names now.
TEST_F(InterruptedCommitTest, TheStartUpFinishesItInDatabasesMovedSince)
{
    for (const QString &death : {kOncePrepared, kBetweenTheCommits}) {
        SCOPED_TRACE(death.toStdString());
        dbs = std::make_unique<TestDatabases>();
        ASSERT_TRUE(killWhileCommitting(death));
        ASSERT_TRUE(inLimbo());
        const QString moved = dbs->root() + QStringLiteral("/Movido");
        ASSERT_TRUE(QDir().rename(dbs->folder(), moved));
        writeArqDir(moved);
        movedTo = moved;
        ASSERT_NO_FATAL_FAILURE(expectSettledByTheStartUp("1/1"));
        movedTo.clear();
    }
}

// Killed at any write of the engine once both databases prepared it, inside either database's
// own commit included (where a database may have let go of its description of the transaction
// and still hold it in limbo): what the start-up runs first commits it in both. The children,
// each on databases of its own, run a few at once.
TEST_F(InterruptedCommitTest, KilledAtAnyWriteOfTheSecondPhaseItIsFinishedInBoth)
{
    constexpr int kAtOnce = 4;
    int killedAt = 0;
    bool finished = false;
    for (int first = 1; !finished; first += kAtOnce) {
        std::vector<std::unique_ptr<TestDatabases>> sets;
        std::vector<std::unique_ptr<QProcess>> children;
        for (int write = first; write < first + kAtOnce; ++write) {
            sets.push_back(std::make_unique<TestDatabases>());
            children.push_back(startChild(sets.back()->folder(), QString::number(write)));
        }
        for (std::size_t at = 0; at < children.size(); ++at) {
            SCOPED_TRACE(first + static_cast<int>(at));
            if (!killed(*children[at])) {
                finished = true; // the commit went through before that write
                continue;
            }
            ++killedAt;
            dbs = std::move(sets[at]);
            {
                const auto dm = dataModule();
                const std::vector<UnsettledCommit> left =
                    settleInterruptedCommits({&dm->DalmorQuib, &dm->DalmorQuibTransFB, &dm->DalmorLocalFB});
                EXPECT_TRUE(left.empty()) << left.front().why.toStdString();
            }
            EXPECT_EQ(stored(), QStringLiteral("1/1"));
        }
    }
    EXPECT_GT(killedAt, 2) << "the second phase writes";
}

// One database's connection is cut (by the server's monitoring) once both prepared the commit:
// the master-data one once the main one committed, or the main one before it could commit. The
// other's part is never undone, the user is told that the writing will be finished rather than
// that nothing was written, and the next start finishes it in both, in place or moved since.
TEST_F(InterruptedCommitTest, ASecondPhaseThatFailsIsFinishedByTheNextStartNeverUndone)
{
    using Hook = void (*&)();
    static QString folder;
    static FbConnection TDMTab::*lost = nullptr;
    static qint64 lostAttachment = 0;
    const auto cutTheConnection = [] {
        TDMTab other;
        other.useDatabasesIn(folder);
        Statement(other.*lost, QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?")).exec({lostAttachment});
    };
    const struct {
        const char *name;
        Hook hook;
        FbConnection TDMTab::*lost;
        bool mainCommitted; // before the next start
        const char *told;
    } cases[] = {
        {"the master-data database lost between the two commits", FbNativeTransaction::betweenTheCommits,
         &TDMTab::DalmorQuibTransFB, true,
         "As alterações foram gravadas no banco de dados %1, mas a gravação no banco de dados %2 foi interrompida antes "
         "de terminar: ela será concluída quando o sistema for aberto de novo"},
        {"the main database lost before its commit", FbNativeTransaction::betweenCommitPhases, &TDMTab::DalmorQuib, false,
         "As alterações foram aceitas pelos bancos de dados %1 e %2, mas a gravação foi interrompida antes de terminar: "
         "ela será concluída quando o sistema for aberto de novo"},
    };
    for (const auto &c : cases) {
        for (const bool moved : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(moved ? "moved since" : "in place");
            dbs = std::make_unique<TestDatabases>();
            folder = dbs->folder();
            lost = c.lost;
            {
                const auto dm = dataModule();
                lostAttachment =
                    firstValue((*dm).*lost, QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE")).toLongLong();
                c.hook = cutTheConnection;
                FbTransaction both(dm->DalmorQuib, dm->DalmorQuibTransFB);
                Statement(dm->DalmorQuib, QStringLiteral("insert into CLIENTE (CODIGO, NOME) values (?, 'CLIENTE MOVIDO')"))
                    .exec({kClient});
                Statement(dm->DalmorQuibTransFB,
                          QStringLiteral("insert into SEGCLI (CODCLI, CODSEG, DESCRICAO) values (?, 1, 'ATACADO')"))
                    .exec({kClient});
                try {
                    both.commit();
                    ADD_FAILURE() << "the second phase did not fail";
                } catch (const DbError &error) {
                    EXPECT_FALSE(error.message().contains(QStringLiteral("não foram gravadas")))
                        << error.message().toStdString();
                    EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(c.told).arg(
                        dbs->path(Database::Main), dbs->path(Database::MasterData))))
                        << error.message().toStdString();
                }
                c.hook = nullptr;
            }
            {
                const auto dm = dataModule();
                if (c.mainCommitted) {
                    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE where CODIGO = ?"),
                                         {kClient}),
                              1)
                        << "the main database's part stays committed";
                }
                EXPECT_TRUE(inLimbo()) << "the rest is left prepared, never undone";
            }
            if (moved) {
                movedTo = dbs->root() + QStringLiteral("/Movido");
                ASSERT_TRUE(QDir().rename(dbs->folder(), movedTo));
            }
            writeArqDir(movedTo.isEmpty() ? dbs->folder() : movedTo);
            ASSERT_NO_FATAL_FAILURE(expectSettledByTheStartUp("1/1"));
            movedTo.clear();
        }
    }
}

// Databases on a Firebird server (the last lines of ArqDir.txt): the engine's recovery there cannot
// attach the databases again through the network, so only the server's administrator can run it.
// The user is told, and the command the notice gives settles the transaction in both databases.
TEST_F(InterruptedCommitTest, OnAFirebirdServerTheNoticeGivesWhatTheAdministratorMustRun)
{
    LocalFirebirdServer server;
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    // The program's account on the server, for this test only.
    struct ServerAccount {
        ServerAccount()
        {
            settings.setValue(QStringLiteral("Firebird/User"), LocalFirebirdServer::kUser);
            settings.setValue(QStringLiteral("Firebird/Password"), LocalFirebirdServer::kPassword);
            settings.sync(); // for the child process too
        }
        ~ServerAccount() { settings.remove(QStringLiteral("Firebird")); }
        QSettings settings{QStringLiteral("RepQuib"), QStringLiteral("RepQuib")};
    } account;
    serverPort = server.port();
    ASSERT_TRUE(killWhileCommitting(kOncePrepared));
    writeArqDir(dbs->folder());

    FakeStartupUi ui;
    start(ui);
    ASSERT_EQ(ui.messages.size(), 1) << ui.errors.join(QLatin1Char('\n')).toStdString();
    const QString &notice = ui.messages.front();
    EXPECT_TRUE(notice.contains(QStringLiteral("GFIX -TWO_PHASE ALL EM CADA BANCO"))) << notice.toStdString();
    for (Database db : {Database::Main, Database::MasterData})
        EXPECT_TRUE(notice.contains(dbs->path(db) + QStringLiteral(" (SERVIDOR 127.0.0.1)"))) << notice.toStdString();

    // The administrator's part. Since neither database committed it, gfix asks whether to commit it
    // or roll it back everywhere: committed.
    for (Database db : {Database::Main, Database::MasterData}) {
        QProcess gfix;
        gfix.setProcessChannelMode(QProcess::MergedChannels);
        gfix.start(QStringLiteral("/usr/bin/gfix"),
                   {QStringLiteral("-two_phase"), QStringLiteral("all"), QStringLiteral("-user"),
                    LocalFirebirdServer::kUser, QStringLiteral("-password"), LocalFirebirdServer::kPassword,
                    QStringLiteral("127.0.0.1/%1:%2").arg(serverPort).arg(dbs->path(db))});
        gfix.write("c\n");
        gfix.closeWriteChannel();
        ASSERT_TRUE(gfix.waitForFinished(kPatienceMs));
        ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAll().toStdString();
    }
    FakeStartupUi again;
    EXPECT_EQ(start(again), StartupResult::Ready) << again.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(again.messages.isEmpty()) << again.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored(), QStringLiteral("1/1"));
}
