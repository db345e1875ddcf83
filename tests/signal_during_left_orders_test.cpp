// A request of the system to end the program (SIGTERM) while its start calculates the orders a
// program that died left waiting for their calculation: the program ends between two orders, within
// what a user expects, not after the last; each order it calculated holds its figures and its
// stock, the others still wait, and the next start calculates them.
#include "app/startup.h"
#include "app/startup_client_list.h"
#include "data/dmtab.h"
#include "data/firebird_settings.h"
#include "data/main_window_fields.h"
#include "data/schema.h"
#include "data/statement.h"
#include "tests/consistency/consistency_check.h"
#include "tests/patience.h"
#include "tests/private_engine_root.h"
#include "tests/program_run.h"
#include "tests/realistic/realistic_installation.h"
#include "tests/startup_fake_ui.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/types.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Enough orders that the start is still calculating them seconds after it began.
constexpr int kLeftOrders = 5000;

// The orders of a program that died with them all waiting for their calculation, each with its
// order window's mark: the first typed through the program's stores (three lines, 10 % off the
// order), the others copies of it row for row.
void leaveOrdersWaiting(const QString &folder)
{
    TDMTab dm;
    dm.useDatabasesIn(folder);
    RealisticInstallation installation(dm);
    const int manufacturer = RealisticInstallation::kWithSizeGrids;
    RealisticOrder order;
    order.manufacturer = manufacturer;
    order.client = installation.client();
    order.salesPerson = installation.salesPerson();
    order.condition = RealisticInstallation::termCondition();
    const char *const descriptions[] = {"SAPATILHA DE COURO LEGÍTIMO COM SOLADO ANTIDERRAPANTE MACIO",
                                        "CINTO DE COURO CRU COM FIVELA NIQUELADA E COSTURA DUPLA 4CM",
                                        "MEIA SOQUETE DE ALGODÃO PENTEADO COM PUNHO E CALCANHAR FORTE"};
    for (int line = 0; line < 3; ++line) {
        RealisticItem item;
        item.product = installation.addProduct(manufacturer, QStringLiteral("QB-SINAL-CALCULOS-0%1").arg(line + 1),
                                               QString::fromUtf8(descriptions[line]), QStringLiteral("20,50"));
        item.price = QStringLiteral("20,50");
        item.quantity = line + 1;
        item.percIpi = line == 0 ? QStringLiteral("10") : QString();
        order.items.push_back(item);
    }
    order.orderCascade = {10};
    const int first = installation.addTypedOrder(order);
    // The test ends them calculated; until then they wait, as the program that died left them.
    for (int pedido = first; pedido < first + kLeftOrders; ++pedido)
        allowOrderAwaitingCalculation(folder, pedido);

    FbTransaction transaction(dm.DalmorQuib);
    for (const char *table : {"CAPPED", "IMPPED", "PERMUL", "PERMULFIN"}) {
        QStringList others = databaseColumns(dm.DalmorQuib, QLatin1String(table));
        others.removeAll(QStringLiteral("PEDIDO"));
        Statement copy(dm.DalmorQuib, QStringLiteral("insert into %1 (PEDIDO, %2) select ?, %2 from %1 where PEDIDO = ?")
                                          .arg(QLatin1String(table), others.join(QStringLiteral(", "))));
        for (int copied = 1; copied < kLeftOrders; ++copied)
            copy.exec({first + copied, first});
    }
    Statement(dm.DalmorQuib, QStringLiteral("update CAPPED set SEL = 'U'")).exec();
    transaction.commit();
}

// How many orders hold a value, as the engine's own query program reads it beside the running
// program (both running their engines so that they can share the file); -1 when it cannot tell.
int calculatedOrders(const QProcessEnvironment &engine, const QString &mainFile)
{
    const FirebirdCredentials credentials = firebirdCredentials();
    QProcess isql;
    isql.setProcessEnvironment(engine);
    isql.start(QStandardPaths::findExecutable(QStringLiteral("isql-fb")),
               {QStringLiteral("-q"), QStringLiteral("-user"), credentials.user, QStringLiteral("-password"),
                credentials.password, mainFile});
    isql.write("set heading off;\nselect count(*) from CAPPED where VALORPEDIDO <> 0;\n");
    isql.closeWriteChannel();
    if (!isql.waitForFinished(kPatienceMs) || isql.exitCode() != 0)
        return -1;
    bool ok = false;
    const int count = QString::fromLocal8Bit(isql.readAllStandardOutput()).trimmed().toInt(&ok);
    return ok ? count : -1;
}

class NoClientList : public StartupClientList {
public:
    ClientListNames PreencheListaClientes(const QString &) override { return {}; }
    void AbreListaClientes(int) override {}
    ClientListNames namesOfOpenList() const override { return {}; }
};

} // namespace

TEST(Program, ASignalWhileTheStartCalculatesLeftOrdersEndsTheRunBetweenTwoOrders)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty())
        << "isql-fb (firebird3.0-utils) is missing";
    QTemporaryDir runtime;
    QTemporaryDir engineFolder;

    // The program and the query program share the file: each runs its engine as a SuperClassic
    // one, with the same lock folder.
    QProcessEnvironment engine;
    engine.insert(QStringLiteral("FIREBIRD"),
                  privateEngineRoot(engineFolder.filePath(QStringLiteral("raiz")), QStringLiteral("ServerMode = SuperClassic\n")));
    const QString locks = engineFolder.filePath(QStringLiteral("travas"));
    ASSERT_TRUE(QDir().mkpath(locks));
    engine.insert(QStringLiteral("FIREBIRD_LOCK"), locks);
    QProcessEnvironment isqlEnvironment = QProcessEnvironment::systemEnvironment();
    isqlEnvironment.insert(engine);

    // The databases are checked once the test ends, after the next start.
    ProgramRun run(runtime, engine, true, false);
    const QString folder = runtime.filePath(QStringLiteral("DistribuidoraQuib/DadosFB"));
    leaveOrdersWaiting(folder);
    const QString mainFile = QDir(folder).filePath(databaseFileName(Database::Main));

    run.start();
    ASSERT_TRUE(run.process.waitForStarted(kPatienceMs));
    ASSERT_TRUE(catchesSignal(run.process, SIGTERM));
    ReactionClock reaching(run.process);
    ASSERT_TRUE(reaching.waitFor([&] { return calculatedOrders(isqlEnvironment, mainFile) > 0; }))
        << "no order was calculated: " << run.process.readAllStandardError().toStdString();
    ReactionClock ending(run.process);
    ASSERT_EQ(::kill(static_cast<pid_t>(run.process.processId()), SIGTERM), 0);
    ASSERT_TRUE(ending.waitForEnd()) << "still running after the request to end, " << ending.text();
    EXPECT_LE(ending.ownMs(), kEndingMs) << "ended after " << ending.text();
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);

    TDMTab dm;
    dm.useDatabasesIn(folder);
    const int calculated =
        Statement(dm.DalmorQuib, QStringLiteral("select count(*) from CAPPED where VALORPEDIDO <> 0")).scalar().toInt();
    EXPECT_GT(calculated, 0);
    EXPECT_LT(calculated, kLeftOrders) << "the start calculated every order before it ended";
    // Each order either calculated with its stock, or waiting with none taken.
    EXPECT_EQ(Statement(dm.DalmorQuib, QStringLiteral("select count(*) from MOVESTS")).scalar().toInt(), 3 * calculated);

    MainWindowFields fields;
    NoClientList clients;
    FakeStartupUi ui;
    Startup next(dm, fields, clients, ui, runtime.filePath(QStringLiteral("ArqDir.txt")));
    ASSERT_TRUE(next.readDatabaseFolders());
    ASSERT_EQ(next.IniciaSistema(), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Statement(dm.DalmorQuib, QStringLiteral("select count(*) from CAPPED where VALORPEDIDO <> 0")).scalar().toInt(),
              kLeftOrders);
    EXPECT_EQ(Statement(dm.DalmorQuib, QStringLiteral("select count(*) from MOVESTS")).scalar().toInt(), 3 * kLeftOrders);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.front().startsWith(QStringLiteral("O SISTEMA FOI FECHADO ANTES DO CÁLCULO DO(S) PEDIDO(S) ")))
        << ui.messages.front().toStdString();
    EXPECT_EQ(ui.messages.front().count(QLatin1Char(',')), kLeftOrders - calculated - 1);
}
