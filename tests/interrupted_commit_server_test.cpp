// A commit over the main and the master-data databases on a Firebird server, cut short: by a kill,
// which only the server's administrator can settle, or by the master-data database refusing its
// part's commit with the connection up, which is finished at once through a new attachment or else
// left prepared (never undone) with the administrator's part told.
#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/fb_native.h"
#include "data/statement.h"
#include "tests/exchange/local_firebird_server.h"
#include "tests/interrupted_commit_fixture.h"

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

class InterruptedCommitOnAServerTest : public InterruptedCommitTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.startError().toStdString();
        serverPort = server.port();
    }

    LocalFirebirdServer server;
    ServerAccount account; // before any data module: it reads the account when made
};

} // namespace

// Databases on a Firebird server (the last lines of ArqDir.txt): the engine's recovery there cannot
// attach the databases again through the network, so only the server's administrator can run it.
// The user is told, and the command the notice gives settles the transaction in both databases.
TEST_F(InterruptedCommitOnAServerTest, TheNoticeGivesWhatTheAdministratorMustRun)
{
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
    for (Database db : {Database::Main, Database::MasterData})
        ASSERT_NO_FATAL_FAILURE(settleAsTheServersAdministrator(db));
    FakeStartupUi again;
    EXPECT_EQ(start(again), StartupResult::Ready) << again.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(again.messages.isEmpty()) << again.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored(), QStringLiteral("1/1"));
}

// The master-data database refuses its part's commit with the connection up, once the main one
// committed its own: refused twice (the commit and its second try) and then let through, the commit
// is finished at once through a new attachment and nothing is left in limbo; refused every time,
// the user is told that the administrator must finish it, once the database confirmed that it holds
// the part prepared. The part stays prepared when the program's attachments end (it is never
// undone, so the two databases never disagree), and the administrator's command finishes it.
TEST_F(InterruptedCommitOnAServerTest, ASecondPhaseRefusedWithTheConnectionUpIsNeverUndone)
{
    for (const int refusals : {2, -1}) {
        SCOPED_TRACE(refusals);
        dbs = std::make_unique<TestDatabases>();
        {
            const auto dm = dataModule();
            const CommitRefusal refusal(dbs->path(Database::MasterData), refusals);
            FbTransaction both(dm->DalmorQuib, dm->DalmorQuibTransFB);
            Statement(dm->DalmorQuib, QStringLiteral("insert into CLIENTE (CODIGO, NOME) values (?, 'CLIENTE MOVIDO')"))
                .exec({kClient});
            Statement(dm->DalmorQuibTransFB,
                      QStringLiteral("insert into SEGCLI (CODCLI, CODSEG, DESCRICAO) values (?, 1, 'ATACADO')"))
                .exec({kClient});
            if (refusals > 0) {
                EXPECT_NO_THROW(both.commit());
                EXPECT_EQ(refusal.refused(), 2);
                EXPECT_EQ(stored(), QStringLiteral("1/1")) << "both read at once";
            } else {
                try {
                    both.commit();
                    ADD_FAILURE() << "the second phase did not fail";
                } catch (const DbError &error) {
                    EXPECT_TRUE(error.isCommitCutShort());
                    EXPECT_TRUE(error.message().startsWith(
                        QStringLiteral("As alterações foram gravadas no banco de dados %1, mas a gravação no banco de dados "
                                       "%2 foi interrompida antes de terminar: o administrador do banco de dados deve "
                                       "concluí-la")
                            .arg(dbs->path(Database::Main), dbs->path(Database::MasterData))))
                        << error.message().toStdString();
                }
            }
        }
        if (refusals > 0) {
            EXPECT_FALSE(inLimbo());
            continue;
        }
        // The program's attachments ended: the main database's part is committed, the master-data
        // one's still prepared.
        EXPECT_EQ(firstValue(dataModule()->DalmorQuib, QStringLiteral("select count(*) from CLIENTE where CODIGO = ?"),
                             {kClient}),
                  1);
        EXPECT_TRUE(inLimbo()) << "the master-data database's part was undone";
        ASSERT_NO_FATAL_FAILURE(settleAsTheServersAdministrator(Database::MasterData));
        EXPECT_FALSE(inLimbo());
        EXPECT_EQ(stored(), QStringLiteral("1/1"));
    }
}
