// A commit over the main and the master-data databases cut short: the process making it killed
// between the two databases' prepares, once both prepared it, between the two databases' commits
// or at any write of the engine inside them; or the second database failing there. A second phase
// that fails is finished at once where the database still answers; what is left is finished in
// both by the next start-up before anything reads them (or undone in both where one database
// undid its part, or never prepared it), in place or moved, with whatever path the folder has.
#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/fb_native.h"
#include "data/limbo_transactions.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/order_calculation.h"
#include "orders/order_recalculation.h"
#include "tests/interrupted_commit_fixture.h"
#include "tests/order_stock_text.h"
#include "tests/page_write_kill.h"
#include "tests/realistic/realistic_installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <iterator>
#include <memory>

using namespace repquib;
using namespace repquib::testing;

namespace {

// The order window's "CALCULA" of the order, with its manufacturer's switches as they stand.
CalculationResult calculate(TDMTab &dm, int pedido)
{
    const int manufacturer = firstValue(dm.DalmorQuib, QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = ?"),
                                        {pedido})
                                 .toInt();
    CalculationRequest request;
    request.recalculation.pedido = pedido;
    request.parEmp = readManufacturerFlags(dm, manufacturer).text();
    request.recalculation.switches = calculationSwitches(request.parEmp);
    const QTemporaryDir copies;
    return OrderCalculation(dm, copies.path()).CalPedIDOClick(request);
}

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
    if (death == kBetweenThePrepares)
        FbNativeTransaction::betweenThePrepares = [] { std::raise(SIGKILL); };
    else if (death == kOncePrepared)
        FbNativeTransaction::betweenCommitPhases = [] { std::raise(SIGKILL); };
    else if (death == kBetweenTheCommits)
        FbNativeTransaction::betweenTheCommits = [] { std::raise(SIGKILL); };
    else
        FbNativeTransaction::betweenCommitPhases = [] { repquib::testing::killAtPageWrite(write); };
    if (const int order = qEnvironmentVariableIntValue(kChildOrder); order > 0) {
        calculate(*dm, order);
    } else {
        FbTransaction both(dm->DalmorQuib, dm->DalmorQuibTransFB);
        Statement(dm->DalmorQuib, QStringLiteral("insert into CLIENTE (CODIGO, NOME) values (?, 'CLIENTE MOVIDO')"))
            .exec({kClient});
        Statement(dm->DalmorQuibTransFB,
                  QStringLiteral("insert into SEGCLI (CODCLI, CODSEG, DESCRICAO) values (?, 1, 'ATACADO')"))
            .exec({kClient});
        both.commit();
    }
    repquib::testing::killAtPageWrite(0); // what the program writes after the commit does not count
    EXPECT_GT(write, 0) << "the commit was not cut short";
}

// Killed once both databases prepared it, before either committed it: both agreed to keep it, and
// the start-up commits it in both; killed between the two databases' commits, it commits it in the
// master-data one. Once the main database committed it (its commit comes first), it is committed
// in the master-data one too; once one database rolled it back, it is rolled back in the other;
// killed before the master-data database prepared it, only the main one holds it (prepared), and
// the start-up rolls it back there. Either way every row reads again, and the next start has
// nothing to do.
TEST_F(InterruptedCommitTest, TheStartUpFinishesOrUndoesItInBothDatabasesBeforeAnythingReadsThem)
{
    const struct {
        const char *name;
        const QString &death;
        FbConnection TDMTab::*endedIn;
        bool committed;
        const char *stored;
    } cases[] = {
        {"the master-data database never prepared it", kBetweenThePrepares, nullptr, false, "0/0"},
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
        watchedSetMoved(dbs->folder(), moved);
        writeArqDir(moved);
        movedTo = moved;
        ASSERT_NO_FATAL_FAILURE(expectSettledByTheStartUp("1/1"));
        movedTo.clear();
    }
}

// Databases in a folder whose path passes the 255 bytes the engine's description of the transaction
// holds for each database: the description keeps the end of the path, which names the file, and the
// start-up finds both databases by it.
TEST_F(InterruptedCommitTest, TheStartUpFindsDatabasesWhosePathPassesTheRoomOfTheDescription)
{
    QString deep = dbs->root();
    for (int level = 1; level <= 4; ++level)
        deep += QStringLiteral("/CÓPIA DOS DADOS DA REPRESENTAÇÃO COMERCIAL - PASTA %1 DE 4").arg(level);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(deep).path()));
    ASSERT_TRUE(QDir().rename(dbs->folder(), deep));
    watchedSetMoved(dbs->folder(), deep);
    movedTo = deep;
    ASSERT_GT(QFile::encodeName(QDir(deep).filePath(databaseFileName(Database::MasterData))).size(), 255);
    for (const QString &death : {kOncePrepared, kBetweenTheCommits}) {
        SCOPED_TRACE(death.toStdString());
        ASSERT_TRUE(killed(*startChild(deep, death)));
        ASSERT_TRUE(inLimbo());
        writeArqDir(deep);
        ASSERT_NO_FATAL_FAILURE(expectSettledByTheStartUp("1/1"));
        // Once more, on the rows the first commit kept.
        const auto dm = dataModule();
        Statement(dm->DalmorQuib, QStringLiteral("delete from CLIENTE where CODIGO = ?")).exec({kClient});
        Statement(dm->DalmorQuibTransFB, QStringLiteral("delete from SEGCLI where CODCLI = ?")).exec({kClient});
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

namespace {

// The second phase of a commit failing in one database (the main one before its commit, or the
// master-data one once the main one committed), with the writes of the commit.
struct SecondPhaseFailure {
    const char *name;
    void (*&hook)();
    FbConnection TDMTab::*failing;
};

const SecondPhaseFailure kSecondPhaseFailures[] = {
    {"the master-data database failing between the two commits", FbNativeTransaction::betweenTheCommits,
     &TDMTab::DalmorQuibTransFB},
    {"the main database failing before its commit", FbNativeTransaction::betweenCommitPhases, &TDMTab::DalmorQuib},
};

void writeTheClientInBoth(TDMTab &dm)
{
    Statement(dm.DalmorQuib, QStringLiteral("insert into CLIENTE (CODIGO, NOME) values (?, 'CLIENTE MOVIDO')")).exec({kClient});
    Statement(dm.DalmorQuibTransFB, QStringLiteral("insert into SEGCLI (CODCLI, CODSEG, DESCRICAO) values (?, 1, 'ATACADO')"))
        .exec({kClient});
}

} // namespace

// One database's connection is cut (by the server's monitoring) once both prepared the commit: the
// commit is finished at once through a new attachment to that database, and everything it wrote
// reads now, in both.
TEST_F(InterruptedCommitTest, ASecondPhaseWhoseConnectionIsCutIsFinishedAtOnce)
{
    static QString folder;
    static FbConnection TDMTab::*lost = nullptr;
    static qint64 lostAttachment = 0;
    const auto cutTheConnection = [] {
        TDMTab other;
        other.useDatabasesIn(folder);
        Statement(other.*lost, QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?")).exec({lostAttachment});
    };
    for (const SecondPhaseFailure &c : kSecondPhaseFailures) {
        SCOPED_TRACE(c.name);
        dbs = std::make_unique<TestDatabases>();
        folder = dbs->folder();
        lost = c.failing;
        {
            const auto dm = dataModule();
            lostAttachment =
                firstValue((*dm).*lost, QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE")).toLongLong();
            c.hook = cutTheConnection;
            FbTransaction both(dm->DalmorQuib, dm->DalmorQuibTransFB);
            writeTheClientInBoth(*dm);
            EXPECT_NO_THROW(both.commit());
            c.hook = nullptr;
            EXPECT_EQ(stored(), QStringLiteral("1/1"));
        }
        EXPECT_FALSE(inLimbo());
    }
}

// The second phase refused in one database with its connection up, and again through a new
// attachment (the database cannot write the commit): the user is told that the writing will be
// finished, once the database confirmed that it holds the part prepared, rather than that nothing
// was written; the part stays prepared (the attachment ending lets it be), the main database's
// part stays committed, and the next start finishes it in both, in place or moved since.
TEST_F(InterruptedCommitTest, ASecondPhaseThatCannotBeFinishedAtOnceIsFinishedByTheNextStartNeverUndone)
{
    const char *told[] = {
        "As alterações foram gravadas no banco de dados %1, mas a gravação no banco de dados %2 foi interrompida antes "
        "de terminar: ela será concluída quando o sistema for aberto de novo; até lá o que ela alterou ali não pode ser lido.",
        "As alterações foram aceitas pelos bancos de dados %1 e %2, mas a gravação foi interrompida antes de terminar: "
        "ela será concluída quando o sistema for aberto de novo; até lá o que ela alterou não pode ser lido.",
    };
    for (std::size_t at = 0; at < std::size(kSecondPhaseFailures); ++at) {
        const SecondPhaseFailure &c = kSecondPhaseFailures[at];
        for (const bool moved : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(moved ? "moved since" : "in place");
            dbs = std::make_unique<TestDatabases>();
            {
                const auto dm = dataModule();
                const CommitRefusal refusal(((*dm).*c.failing).database(), -1);
                FbTransaction both(dm->DalmorQuib, dm->DalmorQuibTransFB);
                writeTheClientInBoth(*dm);
                try {
                    both.commit();
                    ADD_FAILURE() << "the second phase did not fail";
                } catch (const DbError &error) {
                    EXPECT_TRUE(error.isCommitCutShort());
                    EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(told[at]).arg(
                        dbs->path(Database::Main), dbs->path(Database::MasterData))))
                        << error.message().toStdString();
                }
                EXPECT_EQ(refusal.refused(), 3) << "the commit, once more, and through a new attachment";
            }
            {
                const auto dm = dataModule();
                if (c.failing == &TDMTab::DalmorQuibTransFB) {
                    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE where CODIGO = ?"),
                                         {kClient}),
                              1)
                        << "the main database's part stays committed";
                }
            }
            EXPECT_TRUE(inLimbo()) << "the rest is left prepared, never undone";
            if (moved) {
                movedTo = dbs->root() + QStringLiteral("/Movido");
                ASSERT_TRUE(QDir().rename(dbs->folder(), movedTo));
                watchedSetMoved(dbs->folder(), movedTo);
            }
            writeArqDir(movedTo.isEmpty() ? dbs->folder() : movedTo);
            ASSERT_NO_FATAL_FAILURE(expectSettledByTheStartUp("1/1"));
            movedTo.clear();
        }
    }
}

// The order window's "CALCULA" of an order of 12.345 pieces killed in its commit, once both
// databases prepared it or between their two commits: the next start finishes it in both, so the
// product's stock is lowered by the movement the order holds; calculated again, the stock stays
// right (the movement given back and taken again, once).
TEST_F(InterruptedCommitTest, AnOrderCalculationKilledInItsCommitIsFinishedByTheNextStartWithTheStock)
{
    for (const QString &death : {kOncePrepared, kBetweenTheCommits}) {
        SCOPED_TRACE(death.toStdString());
        dbs = std::make_unique<TestDatabases>();
        int pedido = 0;
        ChaveProduto product;
        {
            const auto dm = dataModule();
            RealisticInstallation installation(*dm);
            constexpr int kManufacturer = 4;
            product = installation.addProduct(kManufacturer, QStringLiteral("BOTA-PRONTA-ENTREGA4"),
                                              QStringLiteral("BOTA CANO ALTO FEMININA COURO LEGÍTIMO PRONTA ENTREGA"),
                                              QStringLiteral("100,00"), QStringLiteral("50000"));
            RealisticOrder order = installation.orderOfAThousand(kManufacturer, RealisticInstallation::termCondition());
            order.items.front().product = product;
            order.items.front().quantity = 12345;
            pedido = installation.addOrder(order);
        }
        ASSERT_TRUE(killWhileCommitting(death, pedido));
        ASSERT_TRUE(inLimbo());
        writeArqDir(dbs->folder());
        FakeStartupUi ui;
        EXPECT_EQ(start(ui), StartupResult::Ready) << ui.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(inLimbo());

        const auto dm = dataModule();
        const auto stockAndMovements = [&] { return orderStockText(*dm, product, pedido); };
        // 50.000 - 12.345; one movement of the order's 12.345 pieces at 100,00.
        EXPECT_EQ(stockAndMovements(), QStringLiteral("37655 1/12345/1234500.00"));
        ASSERT_TRUE(calculate(*dm, pedido).done);
        EXPECT_EQ(stockAndMovements(), QStringLiteral("37655 1/12345/1234500.00"));
    }
}
