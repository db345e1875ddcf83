// The posting's writes as one transaction: a failure midway leaves every table as it
// was, and two computers posting at once take distinct numbers.
#include "tests/finance/finance_fixture.h"

#include "data/statement.h"

#include <QFileInfo>
#include <QTest>

#include <thread>

namespace repquib::testing {

namespace {

// The tables snapshot() reads to tell whether a refused posting left anything behind.
const QStringList kPostedTables = {QStringLiteral("CAPPED"), QStringLiteral("NFPED"), QStringLiteral("COMVEN"),
                             QStringLiteral("DEBCLI")};

} // namespace

// Prepares a posting that writes to all four tables, so that a failure partway through has earlier
// writes to undo.
class PostingTransaction : public FinanceFixture {
protected:
    void SetUp() override
    {
        FinanceFixture::SetUp();
        // The commission follows the client's payments, yet this sales person's is
        // released at invoicing: one movement and three instalments.
        executeMaster(QStringLiteral("update REPRES set PAGCOM = 1 where CODIGO = 7"));
        // This row ties sales person 4 to manufacturer 7; the first test confirms the resulting
        // counts in the plan before it relies on them.
        insert(QStringLiteral("VENREPCOM"), {{"CODREP", 7}, {"CODVEN", 4}, {"PERCOM", 3}, {"CONCOM", 1}});
    }

    // Reads each table in full, keyed by its name. The tables have different columns, so the rows
    // are sorted by position, on the first two, to give the same sequence each time.
    QMap<QString, QList<QVariantList>> snapshot()
    {
        QMap<QString, QList<QVariantList>> tables;
        for (const QString &table : kPostedTables)
            tables.insert(table, rows(QStringLiteral("select * from %1 order by 1, 2").arg(table)));
        return tables;
    }
};

TEST_F(PostingTransaction, AFailureAtTheSecondInstalmentLeavesEveryTableAsBefore)
{
    {
        // The exception is committed in a transaction of its own before the trigger that names it
        // is created.
        FbTransaction ddl(dm().DalmorQuib);
        Statement(dm().DalmorQuib, QStringLiteral("create exception E_PARCELA 'parcela recusada'")).exec();
        ddl.commit();
    }
    {
        FbTransaction ddl(dm().DalmorQuib);
        // Refuses only the title 5501/2, so instalment 1 has already been accepted when the
        // failure comes and must disappear with the rest.
        Statement(dm().DalmorQuib, QStringLiteral("create trigger T_PARCELA for DEBCLI before insert as begin "
                                                  "if (new.TITULO = '5501/2') then exception E_PARCELA; end"))
            .exec();
        ddl.commit();
    }
    const auto before = snapshot();

    ScriptedAnswers answers;
    InvoicePosting posting(dm());
    const PostingOutcome outcome = posting.plan(request(), answers);
    ASSERT_TRUE(outcome.plan.has_value());
    // Makes sure that there is a movement and a second instalment to write; with fewer instalments
    // the trigger would not fire its exception.
    ASSERT_EQ(outcome.plan->commissions.size(), 1u);
    ASSERT_EQ(outcome.plan->instalments.size(), 3u);
    try {
        posting.write(*outcome.plan);
        // Reached only if write() does not throw; FAIL() then leaves the test at once.
        FAIL() << "the second instalment is refused";
    } catch (const PostingFailure &failure) {
        // Only the beginning is compared, because the database's own text follows it; the check
        // after this one looks for the trigger's words in that text.
        EXPECT_TRUE(failure.message().startsWith(
            QStringLiteral("O lançamento não foi gravado: falha ao gravar a parcela 5501/2.")))
            << failure.message().toStdString();
        EXPECT_TRUE(failure.message().contains(QStringLiteral("parcela recusada")));
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PostingTransaction, TwoComputersPostingAtOnceTakeDistinctNumbers)
{
    // A different order of the same manufacturer: the two postings do not compete for an order
    // row, only for the instalment numbers of manufacturer 7.
    insertTypedOrder({{"PEDIDO", 1300}, {"CODIGOVENDEDOR", 4}, {"CODIGOCLIENTE", 152},
                     {"CODIGOFORNECEDOR", 7}, {"DATAPEDIDO", QDate(2024, 3, 2)},
                     {"CONDICAOPAGAMENTO", "30/60/90"}, {"VALORPEDIDO", 600.0}, {"PERCOMREP", 5.0},
                     {"PERCOMVEN", 3.0}, {"LANCADO", 0}});
    // The other computer has written its instalments 1 to 3 and not yet committed.
    const QString folder = QFileInfo(dm().DalmorQuib.database()).absolutePath();
    TDMTab other;
    other.useDatabasesIn(folder);
    PostingRequest second = request();
    second.pedido = 1300;
    second.NotFis = QStringLiteral("5502");
    second.ValEnt = QStringLiteral("600,00");
    ScriptedAnswers otherAnswers;
    const PostingOutcome otherPlan = InvoicePosting(other).plan(second, otherAnswers);
    ASSERT_TRUE(otherPlan.plan.has_value());
    auto otherTransaction = std::make_unique<FbTransaction>(other.DalmorQuib);
    // Makes a single attempt inside the transaction opened above, which stays open, so numbers 1
    // to 3 are taken but not yet visible to others.
    EXPECT_EQ(InvoicePosting(other).writeOnce(*otherPlan.plan).firstInstalmentSeq, 1);

    // This computer posts meanwhile: its first instalment waits on the other's number 1.
    PostingWritten written;
    QString failed;
    // Planning and writing both happen in the thread, on a module of its own, as they would on
    // another computer.
    std::thread computer([&folder, &written, &failed] {
        TDMTab module;
        module.useDatabasesIn(folder);
        ScriptedAnswers answers;
        InvoicePosting posting(module);
        try {
            const PostingOutcome outcome = posting.plan(request(), answers);
            // Here write() is used rather than writeOnce(): when number 1 turns out to be taken it
            // starts the posting again with new numbers.
            written = posting.write(*outcome.plan);
        } catch (const PostingFailure &failure) {
            failed = failure.message();
        }
    });
    // Waits up to 20 seconds until the insert into DEBCLI is seen running. Only then does the
    // commit below decide the number while the second posting is blocked on it.
    const bool waiting = QTest::qWaitFor([this] {
        return value(QStringLiteral("select count(*) from MON$STATEMENTS where MON$STATE = 1 "
                                    "and MON$SQL_TEXT starting with 'insert into DEBCLI'"))
                   .toInt()
            > 0;
    }, 20000);
    // Releases the blocked insert. It runs even if the wait timed out, as the thread has to finish
    // before it can be joined.
    otherTransaction->commit();
    otherTransaction.reset();
    computer.join();
    EXPECT_TRUE(waiting) << "the second posting waited for the first one's number";

    EXPECT_EQ(failed, QString());
    EXPECT_EQ(written.firstInstalmentSeq, 4) << "taken again after the other computer's 1 to 3";
    // The title follows the number finally taken: the invoice's first instalment is 5501/4, not
    // 5501/1.
    EXPECT_EQ(rows(QStringLiteral("select SEQ, NRPEDIDO, TITULO from DEBCLI order by SEQ")),
              (QList<QVariantList>{{1, 1300, QStringLiteral("5502/1")},
                                   {2, 1300, QStringLiteral("5502/2")},
                                   {3, 1300, QStringLiteral("5502/3")},
                                   {4, 1234, QStringLiteral("5501/4")},
                                   {5, 1234, QStringLiteral("5501/5")},
                                   {6, 1234, QStringLiteral("5501/6")}}));
    // One row for each invoice: the attempt that lost its number left no second row for 5501.
    EXPECT_EQ(value(QStringLiteral("select count(*) from NFPED")).toInt(), 2);
}

// Covers the two ways of losing to another computer. A change to the same order is reported
// without posting again, while a lost instalment number is tried again up to a limit.
TEST_F(PostingTransaction, TwoComputersPostingAtOnceTheLoserIsToldInPlainWords)
{
    // The other computer has written its posting of the same order and not yet committed.
    const QString folder = QFileInfo(dm().DalmorQuib.database()).absolutePath();
    TDMTab other;
    other.useDatabasesIn(folder);
    // Only the invoice number differs, so both postings update the row of order 1234.
    PostingRequest second = request();
    second.NotFis = QStringLiteral("5502");
    ScriptedAnswers otherAnswers;
    const PostingOutcome otherPlan = InvoicePosting(other).plan(second, otherAnswers);
    ASSERT_TRUE(otherPlan.plan.has_value());
    auto otherTransaction = std::make_unique<FbTransaction>(other.DalmorQuib);
    InvoicePosting(other).writeOnce(*otherPlan.plan);

    QString failed;
    std::thread computer([&folder, &failed] {
        TDMTab module;
        module.useDatabasesIn(folder);
        ScriptedAnswers answers;
        InvoicePosting posting(module);
        try {
            // This plan is made before the other posting is committed, so it rests on the order as
            // it was; the conflict appears only in write().
            const PostingOutcome outcome = posting.plan(request(), answers);
            posting.write(*outcome.plan);
        } catch (const PostingFailure &failure) {
            failed = failure.message();
        }
    });
    // An EXPECT, because leaving the test here would destroy a thread not yet joined, which ends
    // the program.
    EXPECT_TRUE(waitForRunningStatement(dm().DalmorQuib, QStringLiteral("update CAPPED")));
    otherTransaction->commit();
    otherTransaction.reset();
    computer.join();
    EXPECT_EQ(failed, QStringLiteral("O lançamento não foi gravado: o pedido 1234 foi alterado em outro computador "
                                     "enquanto era lançado. Confira o pedido e lance a nota novamente."));
    EXPECT_EQ(rows(QStringLiteral("select NF from NFPED")), (QList<QVariantList>{{QStringLiteral("5502")}}));

    // Another computer taking each instalment number a moment before, attempt after attempt:
    // the posting gives up in plain words as well, naming the numbering it lost.
    insertTypedOrder({{"PEDIDO", 1300}, {"CODIGOVENDEDOR", 4}, {"CODIGOCLIENTE", 152},
                     {"CODIGOFORNECEDOR", 7}, {"DATAPEDIDO", QDate(2024, 3, 2)},
                     {"CONDICAOPAGAMENTO", "30/60/90"}, {"VALORPEDIDO", 1000.0}, {"PERCOMREP", 5.0},
                     {"PERCOMVEN", 3.0}, {"LANCADO", 0}});
    {
        // The trigger stores a rival row with the same number just before each instalment, in an
        // autonomous transaction whose commit outlasts the posting's rollback. If the attempt
        // wants number 4, the rival has 4, and the next attempt must go on to 5. The rival insert
        // fires the trigger again, so the session variable CONCORRENTE stops it there; it is
        // cleared at the end so that the next attempt meets a rival too.
        FbTransaction ddl(dm().DalmorQuib);
        Statement(dm().DalmorQuib,
                  QStringLiteral("create trigger DEBCLI_CONCORRENTE for DEBCLI before insert as begin "
                                 "if (rdb$get_context('USER_SESSION', 'CONCORRENTE') is null) then begin "
                                 "rdb$set_context('USER_SESSION', 'CONCORRENTE', '1'); "
                                 "in autonomous transaction do insert into DEBCLI values (new.REPRESENTADA, new.SEQ, "
                                 "new.DATAVENCIMENTO, new.VALOR, new.NRPEDIDO, new.SITUACAO, new.SALDOPEDIDO, new.TITULO, "
                                 "new.CODCLI, new.CODVEN, new.NF, new.DATAPAGAMENTO, new.NRDIASATRASO, new.TIPO, "
                                 "new.DOCUMENTO); "
                                 "rdb$set_context('USER_SESSION', 'CONCORRENTE', null); end end"))
            .exec();
        ddl.commit();
    }
    PostingRequest third = request();
    // An order not yet posted, so the failure comes from the numbering and not from a changed
    // order.
    third.pedido = 1300;
    third.NotFis = QStringLiteral("5503");
    ScriptedAnswers answers;
    try {
        post(third, answers);
        // Unlike FAIL(), this lets the test go on to the check of the order below.
        ADD_FAILURE() << "posted";
    } catch (const PostingFailure &failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("O lançamento não foi gravado: a numeração das parcelas da representada 7 "
                                                    "foi tomada por outros lançamentos gravados ao mesmo tempo, 5 vezes "
                                                    "seguidas; tente de novo."));
    }
    // The order's own update is undone with the last attempt. DEBCLI is not compared here, since
    // the rivals' rows stay committed in it.
    EXPECT_EQ(value(QStringLiteral("select LANCADO from CAPPED where PEDIDO = 1300")).toInt(), 0);
}

} // namespace repquib::testing
