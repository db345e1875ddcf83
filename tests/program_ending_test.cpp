// The program itself, on an X server of its own and driven by xdotool, asked by the system to end
// while the check for orders waiting (F9) waits on a central server that took the connection and
// never answers: it ends as fast as an idle program ends, not when the check would give up.
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "registrations/own_company.h"
#include "tests/patience.h"
#include "tests/program_display.h"
#include "tests/program_run.h"

#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include <sys/types.h>

using namespace repquib;
using repquib::testing::kEndingMs;
using repquib::testing::kPatienceMs;
using repquib::testing::ProgramRun;
using repquib::testing::ReactionClock;
using repquib::testing::XServer;

namespace {

// The own company of a fresh installation as its window (021) stores it, with the port of the
// central server.
void registerOwnCompany(const QTemporaryDir &runtime, int serverPort)
{
    repquib::testing::makeInstallation(runtime);
    TDMTab dm;
    dm.useDatabasesIn(runtime.filePath(QStringLiteral("DistribuidoraQuib/DadosFB")));
    dm.DalmorQuib.open();
    dm.DalmorQuibTransFB.open();
    // As the first load from the replica leaves it in every installation.
    if (Statement(dm.DalmorQuibTransFB, QStringLiteral("select count(*) from USUARIO where CODIGO = 1")).scalar().toInt() == 0)
        insertRow(dm.QTransf, schemaTable(QStringLiteral("USUARIO")), {{QStringLiteral("CODIGO"), 1}});
    OwnCompanyStore store(dm);
    OwnCompany company = store.load();
    company.Nome = QStringLiteral("REPRESENTACOES ATLANTICO LTDA");
    company.NumPor = serverPort;
    ASSERT_EQ(store.save(company, {}, {}), OwnCompanyStore::Result::Saved);
}

} // namespace

TEST(ProgramEnding, AskedToEndWhileF9WaitsOnASilentServerItEndsAsAnIdleOneDoes)
{
    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "no X server for the program";
    // Takes connections (the system does, listening) and never answers.
    QTcpServer silentServer;
    ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost));
    QTemporaryDir runtime;
    QTemporaryDir config;
    registerOwnCompany(runtime, silentServer.serverPort());
    {
        // The central server on this computer, and a minute for the check: a check that went on
        // waiting would plainly show.
        QSettings settings(config.filePath(QStringLiteral("RepQuib/RepQuib.conf")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Servidor/Endereco"), QStringLiteral("127.0.0.1"));
        settings.setValue(QStringLiteral("Servidor/SegundosVerificacao"), 60);
    }
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), x.display());
    ProgramRun run(runtime, environment);

    // Shown, the main window has its handler of the signals set up already.
    ASSERT_TRUE(x.onWindow(QStringLiteral("ZIDUVAVADOZUVO$"), {QStringLiteral("windowfocus"), QStringLiteral("--sync")}))
        << run.process.readAllStandardError().toStdString();
    bool connected = false;
    for (int attempt = 0; attempt < 5 && !connected; ++attempt) {
        x.xdotool({QStringLiteral("key"), QStringLiteral("F9")});
        connected = silentServer.waitForNewConnection(kPatienceMs / 5);
    }
    ASSERT_TRUE(connected) << "F9 never asked the server";
    const std::unique_ptr<QTcpSocket> request(silentServer.nextPendingConnection());
    ASSERT_TRUE(request->bytesAvailable() > 0 || request->waitForReadyRead(kPatienceMs)) << "the check sent nothing";

    // The check now waits for the answer.
    ReactionClock ending(run.process);
    ASSERT_EQ(::kill(static_cast<pid_t>(run.process.processId()), SIGTERM), 0);
    ASSERT_TRUE(ending.waitForEnd()) << "still running after the request to end, " << ending.text();
    EXPECT_LE(ending.ownMs(), kEndingMs) << "ended after " << ending.text() << ", where an idle program ends within "
                                         << kEndingMs << " ms";
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);
}
