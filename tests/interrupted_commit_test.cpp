// A commit over the main and the master-data databases cut short between its two phases: the
// process making it is killed once both databases prepared it. The next start-up finishes or undoes
// it in both before anything reads them, whatever the second phase did in one of them before the
// kill, and tells the user what it cannot settle and what the administrator must do.
#include "app/startup.h"
#include "data/fb_connection.h"
#include "data/fb_native.h"
#include "data/limbo_transactions.h"
#include "data/statement.h"
#include "main_window/client_list.h"
#include "tests/exchange/local_firebird_server.h"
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
using repquib::testing::FakeStartupUi;
using repquib::testing::kPatienceMs;
using repquib::testing::LocalFirebirdServer;
using repquib::testing::firstValue;
using repquib::testing::TestDatabases;

namespace {

// The folder of the databases the child process writes in, and the port of the Firebird server
// serving them when there is one; set only for it.
constexpr char kChildFolder[] = "REPQUIB_INTERRUPTED_COMMIT_FOLDER";
constexpr char kChildServerPort[] = "REPQUIB_INTERRUPTED_COMMIT_SERVER_PORT";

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
    // Runs the child process on the test databases: it writes the client in the main database and
    // its segment in the master-data one, in one transaction over both, and is killed between the
    // two phases of the commit.
    void killBetweenTheCommitPhases()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kChildFolder), dbs->folder());
        environment.insert(QLatin1String(kChildServerPort), QString::number(serverPort));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=InterruptedCommitChild.*")});
        ASSERT_TRUE(child.waitForFinished(kPatienceMs));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
        const auto dm = dataModule();
        ASSERT_EQ(limboTransactions(dm->DalmorQuib).size(), 1) << "the kill left the transaction in limbo";
        ASSERT_EQ(limboTransactions(dm->DalmorQuibTransFB).size(), 1);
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

    std::unique_ptr<TDMTab> dataModule() const { return dataModuleOn(dbs->folder(), serverPort); }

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
    int serverPort = 0;
};

} // namespace

// Run by InterruptedCommitTest in a process of its own, which the commit's hook kills.
TEST(InterruptedCommitChild, DiesBetweenTheTwoPhasesOfACommitOverTwoDatabases)
{
    const QString folder = qEnvironmentVariable(kChildFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by InterruptedCommitTest in a process of its own";
    const auto dm = dataModuleOn(folder, qEnvironmentVariableIntValue(kChildServerPort));
    FbNativeTransaction::betweenCommitPhases = [] { std::raise(SIGKILL); };
    FbTransaction both(dm->DalmorQuib, dm->DalmorQuibTransFB);
    Statement(dm->DalmorQuib, QStringLiteral("insert into CLIENTE (CODIGO, NOME) values (?, 'CLIENTE MOVIDO')"))
        .exec({kClient});
    Statement(dm->DalmorQuibTransFB,
              QStringLiteral("insert into SEGCLI (CODCLI, CODSEG, DESCRICAO) values (?, 1, 'ATACADO')"))
        .exec({kClient});
    both.commit();
    ADD_FAILURE() << "the commit was not cut short";
}

// Killed once both databases prepared the transaction, before either committed it: each database
// agreed to keep it, and the engine's recovery commits it in both. Killed once the main database
// committed it (its commit comes first), it is committed in the master-data one too; once one
// database rolled it back, it is rolled back in the other. Either way every row reads again, and the
// next start has nothing to do.
TEST_F(InterruptedCommitTest, TheStartUpFinishesOrUndoesItInBothDatabasesBeforeAnythingReadsThem)
{
    const struct {
        const char *name;
        FbConnection TDMTab::*endedIn;
        bool committed;
        const char *stored;
    } cases[] = {
        {"both databases only prepared it", nullptr, false, "1/1"},
        {"the main database committed it", &TDMTab::DalmorQuib, true, "1/1"},
        {"the master-data database rolled it back", &TDMTab::DalmorQuibTransFB, false, "0/0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dbs = std::make_unique<TestDatabases>();
        ASSERT_NO_FATAL_FAILURE(killBetweenTheCommitPhases());
        if (c.endedIn) {
            ASSERT_NO_FATAL_FAILURE(endInOneDatabaseOnly(c.endedIn, c.committed));
        }
        writeArqDir(dbs->folder());

        FakeStartupUi ui;
        EXPECT_EQ(start(ui), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stored(), QLatin1String(c.stored));
        {
            const auto dm = dataModule();
            for (FbConnection *db : {&dm->DalmorQuib, &dm->DalmorQuibTransFB})
                EXPECT_TRUE(limboTransactions(*db).isEmpty()) << db->database().toStdString();
        }
        FakeStartupUi again;
        EXPECT_EQ(start(again), StartupResult::Ready);
        EXPECT_TRUE(again.messages.isEmpty());
    }
}

// The data folder moved after the crash: the engine finds neither database where the transaction
// left them, and the user is told why and what the administrator must do.
TEST_F(InterruptedCommitTest, WhatTheEngineCannotSettleIsToldWithWhatTheAdministratorMustDo)
{
    ASSERT_NO_FATAL_FAILURE(killBetweenTheCommitPhases());
    const QString moved = dbs->root() + QStringLiteral("/Movido");
    ASSERT_TRUE(QDir().rename(dbs->folder(), moved));
    writeArqDir(moved);

    FakeStartupUi ui;
    start(ui);
    ASSERT_EQ(ui.messages.size(), 1) << ui.errors.join(QLatin1Char('\n')).toStdString();
    const QString &notice = ui.messages.front();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("UMA GRAVAÇÃO NOS BANCOS DE DADOS FOI INTERROMPIDA")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("GFIX -TWO_PHASE"))) << "what the administrator must do";
    for (Database db : {Database::Main, Database::MasterData})
        EXPECT_TRUE(notice.contains(QDir(moved).filePath(databaseFileName(db)))) << "each database named";
    EXPECT_TRUE(notice.contains(dbs->path(Database::Main))) << "the engine's reason: where the transaction left it";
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
    ASSERT_NO_FATAL_FAILURE(killBetweenTheCommitPhases());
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
