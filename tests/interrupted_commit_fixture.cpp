/*
 * Produces commits over two databases that were cut short, and checks what the start-up makes of
 * them. A test starts this same program as a child that dies in its commit, waits for it, may end
 * the transaction in one database, then writes ArqDir.txt and runs the start-up that reads it. The
 * methods that look into the databases open a data module of their own and let it go on return, so
 * no attachment stays behind between the steps.
 */
#include "tests/interrupted_commit_fixture.h"

#include "data/fb_native.h"
#include "data/limbo_transactions.h"
#include "main_window/client_list.h"
#include "tests/exchange/local_firebird_server.h"
#include "tests/patience.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>

namespace repquib::testing {

std::unique_ptr<TDMTab> dataModuleOn(const QString &folder, int serverPort)
{
    auto dm = std::make_unique<TDMTab>();
    dm->useDatabasesIn(folder);
    if (serverPort > 0) {
        // With a port of 0 the loop is passed over and the connections keep the plain files of the
        // folder.
        for (FbConnection *db : {&dm->DalmorQuib, &dm->DalmorQuibTransFB, &dm->DalmorLocalFB}) {
            db->setServer(QStringLiteral("127.0.0.1"));
            db->setPort(serverPort);
        }
    }
    return dm;
}

ServerAccount::ServerAccount()
{
    settings.setValue(QStringLiteral("Firebird/User"), LocalFirebirdServer::kUser);
    settings.setValue(QStringLiteral("Firebird/Password"), LocalFirebirdServer::kPassword);
    settings.sync(); // for the child process too
}

ServerAccount::~ServerAccount()
{
    settings.remove(QStringLiteral("Firebird"));
}

// Returns without waiting, so several children can run at once. The caller must keep the process
// until killed() has waited for it, because destroying a running QProcess kills it.
std::unique_ptr<QProcess> InterruptedCommitTest::startChild(const QString &folder, const QString &death, int order) const
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildFolder), folder);
    environment.insert(QLatin1String(kChildServerPort), QString::number(serverPort));
    environment.insert(QLatin1String(kChildDeath), death);
    // The order is passed even when it is 0, which the child takes as no order to calculate.
    environment.insert(QLatin1String(kChildOrder), QString::number(order));
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::MergedChannels);
    // The filter runs the child's test alone; without the folder variable set above, that test
    // skips itself.
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=InterruptedCommitChild.*")});
    return child;
}

bool InterruptedCommitTest::killed(QProcess &child)
{
    EXPECT_TRUE(child.waitForFinished(kPatienceMs));
    const QByteArray output = child.readAll();
    // A death by signal is not a normal exit. A normal one means the child outlived its commit,
    // and its exit code must then be 0, or the child's own checks failed and its output is shown.
    if (child.exitStatus() == QProcess::NormalExit) {
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        return false;
    }
    return true;
}

bool InterruptedCommitTest::inLimbo() const
{
    const auto dm = dataModule();
    return !limboTransactions(dm->DalmorQuib).isEmpty() || !limboTransactions(dm->DalmorQuibTransFB).isEmpty();
}

void InterruptedCommitTest::endInOneDatabaseOnly(FbConnection TDMTab::*database, bool commit)
{
    const auto dm = dataModule();
    FbConnection &db = (*dm).*database;
    char number[4];
    // The engine takes the transaction's number as four bytes, lowest first: 258 goes as 2, 1, 0,
    // 0.
    qToLittleEndian(static_cast<qint32>(limboTransactions(db).value(0)), number);
    ISC_STATUS_ARRAY status = {};
    isc_tr_handle transaction = 0;
    isc_reconnect_transaction(status, &db.native().handle, &transaction, sizeof number, number);
    // A fatal failure only leaves this method, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    ASSERT_FALSE(failed(status)) << engineMessages(status).toStdString();
    if (commit)
        isc_commit_transaction(status, &transaction);
    else
        isc_rollback_transaction(status, &transaction);
    ASSERT_FALSE(failed(status)) << engineMessages(status).toStdString();
}

void InterruptedCommitTest::expectSettledByTheStartUp(const char *expected)
{
    FakeStartupUi ui;
    EXPECT_EQ(start(ui), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored(), QLatin1String(expected));
    EXPECT_FALSE(inLimbo());
}

void InterruptedCommitTest::writeArqDir(const QString &folder)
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

StartupResult InterruptedCommitTest::start(FakeStartupUi &ui)
{
    // Declared first so that it is destroyed last, after the client list and the start-up built on
    // it.
    const auto dm = dataModule();
    MainWindowFields fields;
    ClientList clients(*dm);
    Startup startup(*dm, fields, clients, ui, arqDirPath());
    if (!startup.readDatabaseFolders())
        return StartupResult::Ending;
    return startup.IniciaSistema();
}

QString InterruptedCommitTest::stored()
{
    const auto dm = dataModule();
    const auto count = [](FbConnection &db, const char *sql) {
        return firstValue(db, QLatin1String(sql), {kClient}).toInt();
    };
    // The main database's count comes first, so "1/0" would be a client without its segment.
    return QStringLiteral("%1/%2")
        .arg(count(dm->DalmorQuib, "select count(*) from CLIENTE where CODIGO = ?"))
        .arg(count(dm->DalmorQuibTransFB, "select count(*) from SEGCLI where CODCLI = ?"));
}

void InterruptedCommitTest::settleAsTheServersAdministrator(Database db)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("/usr/bin/gfix"),
               {QStringLiteral("-two_phase"), QStringLiteral("all"), QStringLiteral("-user"), LocalFirebirdServer::kUser,
                QStringLiteral("-password"), LocalFirebirdServer::kPassword,
                QStringLiteral("127.0.0.1/%1:%2").arg(serverPort).arg(dbs->path(db))});
    // The answer is written ahead and the input closed, so a further question from gfix meets the
    // end of its input instead of waiting for someone to type.
    gfix.write("c\n");
    gfix.closeWriteChannel();
    ASSERT_TRUE(gfix.waitForFinished(kPatienceMs));
    ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAll().toStdString();
}

} // namespace repquib::testing
