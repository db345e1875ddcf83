// Reversing a posted invoice: the order and the settlement tables come back to what they
// were before that posting, whatever was posted and settled on it.
#include "tests/finance/finance_fixture.h"

#include "data/statement.h"
#include "finance/debit_settlement.h"
#include "finance/order_reversal.h"

#include <QFileInfo>
#include <QTest>

#include <functional>
#include <thread>

namespace repquib::testing {

namespace {

// The order's columns the postings and settlements move.
const QString kOrderColumns = QStringLiteral(
    "select VALORENTREGUE, SALDOPEDIDO, VALORCOMISSAO, SALDOCOMISSAO, COMISSAOPAGAVENDEDOR, LANCADO from CAPPED "
    "where PEDIDO = 1234");

// One scenario, run by the parameterised test in a fixed sequence: the two lists of SQL, before, a
// snapshot of the tables, the posting of reversed, after, and then the reversal, which must bring
// the snapshot back. An empty list or function adds no step.
struct ReversalCase {
    const char *name;
    QStringList arrangeMaster{};
    QStringList arrange{};
    // What stands before the posting that is reversed (earlier postings).
    std::function<void(FinanceFixture &)> before{};
    // The posting that is reversed, and what follows it.
    PostingRequest reversed{};
    // Runs between the posting and its reversal, so whatever it settles has to be undone together
    // with the invoice.
    std::function<void(FinanceFixture &)> after{};
};

// GoogleTest finds this overload through the argument's namespace and shows the case's name in its
// messages instead of the bytes of the struct.
void PrintTo(const ReversalCase &c, std::ostream *out)
{
    *out << c.name;
}

// Builds the request as typed in the window, with a comma for decimals. Amounts and commissions in
// the cases agree with the 5,00 rate: 1.000,00 gives 50,00, 400,00 gives 20,00 and 300,00 gives
// 15,00.
PostingRequest invoice(const char *nf, const char *valEnt, const char *valCom)
{
    PostingRequest r;
    r.pedido = 1234;
    r.ValEnt = QString::fromLatin1(valEnt);
    r.ComPed = QStringLiteral("5,00");
    r.ComVen = QStringLiteral("3,00");
    r.ValCom = QString::fromLatin1(valCom);
    r.ConPag = QStringLiteral("30/60/90");
    r.NotFis = QString::fromLatin1(nf);
    r.DatFat = QStringLiteral("10/03/2024");
    // Dropping the comma and dividing by 100 turns "50,00" into 5000 and then 50. This holds only
    // for a valCom with exactly two decimals and no thousands point.
    r.ValComOri = QString::fromLatin1(valCom).remove(QLatin1Char(',')).toDouble() / 100;
    return r;
}

} // namespace

// Holds the steps shared by the parameterised cases and the single tests further down. The helpers
// are public because the lambdas in the case table call them from outside the class.
class OrderReversalCases : public FinanceFixture, public ::testing::WithParamInterface<ReversalCase> {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the update below works on its order 1234.
        FinanceFixture::SetUp();
        // A fresh order as the order window stores it: nothing delivered, balance its value.
        execute(QStringLiteral("update CAPPED set VALORENTREGUE = 0, SALDOPEDIDO = 1000, VALORCOMISSAO = 0, "
                               "SALDOCOMISSAO = 0, COMISSAOPAGAVENDEDOR = 0, COMISSAOVENDEDOR = 0 where PEDIDO = 1234"));
    }

public:
    // Without a commission established, the sales person is left out (No).
    void postAndKeepOpen(const PostingRequest &request)
    {
        ScriptedAnswers answers({{PostingQuestion::NoSalesPersonCommission, Answer::No}});
        const PostingOutcome outcome = post(request, answers);
        // A failed ASSERT here leaves only this helper, not the test that called it, so the
        // refusal's message is printed to explain the failures that may follow.
        ASSERT_TRUE(outcome.plan.has_value()) << (outcome.refusal ? outcome.refusal->message.toStdString() : "");
    }

    // Settles the invoice's open instalment with the lowest SEQ. A second call moves on to the
    // next instalment only if the first settlement took the earlier one out of SITUACAO 0.
    void settleFirstOpen(const char *nf, const char *amount)
    {
        const QVariant seq = value(QStringLiteral("select min(SEQ) from DEBCLI where NF = '%1' and SITUACAO = 0")
                                       .arg(QLatin1String(nf)));
        // min() over no rows still returns one row, holding null, so an invoice without an open
        // instalment is caught here rather than settled as number 0.
        ASSERT_FALSE(seq.isNull());
        ScriptedAnswers answers({{PostingQuestion::NoSalesPersonCommission, Answer::No}});
        DebitSettlement settlement(dm());
        const DebitSettlementOutcome outcome =
            settlement.plan({7, seq.toInt(), QStringLiteral("20/04/2024"), QString::fromLatin1(amount)}, answers);
        ASSERT_TRUE(outcome.plan.has_value());
        settlement.write(*outcome.plan);
    }

    // The order's moved columns and the four tables in full, each sorted by fixed columns, so that
    // two snapshots can be compared whole without depending on the sequence in which the database
    // returns rows.
    QList<QList<QVariantList>> state()
    {
        return {rows(kOrderColumns), rows(QStringLiteral("select * from NFPED order by REP, NF")),
                rows(QStringLiteral("select * from COMVEN order by PEDIDO, SEQ")),
                rows(QStringLiteral("select * from DEBCLI order by REPRESENTADA, SEQ")),
                rows(QStringLiteral("select * from COMNFVEN order by PEDIDO, NF, CODIGOVENDEDOR"))};
    }
};

TEST_P(OrderReversalCases, LeavesTheOrderAndItsTablesAsBeforeThePosting)
{
    const ReversalCase &c = GetParam();
    for (const QString &sql : c.arrangeMaster)
        executeMaster(sql);
    for (const QString &sql : c.arrange)
        execute(sql);
    if (c.before)
        c.before(*this);
    // Taken after the earlier postings and settlements, since the reversal must keep those and
    // undo only what comes next.
    const auto before = state();

    postAndKeepOpen(c.reversed);
    if (c.after)
        c.after(*this);
    // Without this check the final comparison would also pass if the posting had written nothing.
    ASSERT_NE(state(), before);

    OrderReversal reversal(dm());
    // The reversal is asked for by order, manufacturer and invoice number; it is told nothing
    // about the settlements made in between.
    const std::optional<ReversalPlan> plan = reversal.plan(1234, 7, c.reversed.NotFis);
    ASSERT_TRUE(plan.has_value());
    reversal.write(*plan);
    EXPECT_EQ(state(), before);
}

// The amounts settled are one of three instalments, as 30/60/90 gives: 1.000,00 makes 333,33,
// 400,00 makes 133,33 and 300,00 makes 100,00.
INSTANTIATE_TEST_SUITE_P(
    Postings, OrderReversalCases,
    ::testing::Values(
        ReversalCase{"the only invoice, delivering the whole order", {}, {}, {}, invoice("5501", "1.000,00", "50,00")},
        ReversalCase{"one of two invoices", {}, {},
                     [](FinanceFixture &f) {
                         // ReversalCase is declared before OrderReversalCases, so its functions
                         // take the base fixture. The cast down is valid because the test passes
                         // itself, which is an OrderReversalCases.
                         static_cast<OrderReversalCases &>(f).postAndKeepOpen(invoice("5501", "400,00", "20,00"));
                     },
                     invoice("5502", "300,00", "15,00")},
        ReversalCase{"an invoice with a settled instalment, after another invoice",
                     {QStringLiteral("update REPRES set PAGCOM = 1 where CODIGO = 7")}, {},
                     [](FinanceFixture &f) {
                         static_cast<OrderReversalCases &>(f).postAndKeepOpen(invoice("5501", "400,00", "20,00"));
                     },
                     invoice("5502", "300,00", "15,00"),
                     [](FinanceFixture &f) { static_cast<OrderReversalCases &>(f).settleFirstOpen("5502", "100,00"); }},
        ReversalCase{"the only invoice of a split order, with a settled instalment",
                     {QStringLiteral("update REPRES set PAGCOM = 1 where CODIGO = 7")},
                     {QStringLiteral("insert into RATCOM values (1234, 10, 30)"),
                      QStringLiteral("insert into RATCOM values (1234, 12, 70)")},
                     {}, invoice("5501", "1.000,00", "50,00"),
                     [](FinanceFixture &f) { static_cast<OrderReversalCases &>(f).settleFirstOpen("5501", "333,33"); }},
        // Credits without a movement: the postings and settlements credit no one, or a split
        // credits only the shares it has.
        ReversalCase{"an invoice posted without a sales person, settled in part, after another one",
                     {QStringLiteral("update REPRES set PAGCOM = 1, PERCOMFAT = 30 where CODIGO = 7"),
                      QStringLiteral("update VENDEDOR set COMISSAO = 0 where CODIGO = 4")},
                     {},
                     [](FinanceFixture &f) {
                         static_cast<OrderReversalCases &>(f).postAndKeepOpen(invoice("5501", "400,00", "20,00"));
                     },
                     invoice("5502", "300,00", "15,00"),
                     [](FinanceFixture &f) { static_cast<OrderReversalCases &>(f).settleFirstOpen("5502", "100,00"); }},
        ReversalCase{"a split not adding to 100 %, settled in part, after another invoice",
                     {QStringLiteral("update REPRES set PAGCOM = 1, PERCOMFAT = 30 where CODIGO = 7")},
                     {QStringLiteral("insert into RATCOM values (1234, 10, 30)"),
                      QStringLiteral("insert into RATCOM values (1234, 12, 20)")},
                     [](FinanceFixture &f) {
                         auto &c = static_cast<OrderReversalCases &>(f);
                         c.postAndKeepOpen(invoice("5501", "400,00", "20,00"));
                         // Settles an instalment of the invoice that stays, so the reversal of
                         // 5502 must leave this settlement's effects untouched.
                         c.settleFirstOpen("5501", "133,33");
                     },
                     invoice("5502", "300,00", "15,00"),
                     [](FinanceFixture &f) {
                         auto &c = static_cast<OrderReversalCases &>(f);
                         // Two of the three instalments of 5502 are settled, so more than one
                         // settlement has to be undone. The split's shares are 30 and 20, half of
                         // the whole.
                         c.settleFirstOpen("5502", "100,00");
                         c.settleFirstOpen("5502", "100,00");
                     }},
        ReversalCase{"a split order's invoice after another one",
                     {}, {QStringLiteral("insert into RATCOM values (1234, 10, 30)"),
                          QStringLiteral("insert into RATCOM values (1234, 12, 70)")},
                     [](FinanceFixture &f) {
                         static_cast<OrderReversalCases &>(f).postAndKeepOpen(invoice("5501", "400,00", "20,00"));
                     },
                     invoice("5502", "300,00", "15,00")}));

// A suite of its own for TEST_F that still has the helpers and the reset order. These tests have
// no parameter, so GetParam() must not be called in them.
class OrderReversal_ : public OrderReversalCases {};

TEST_F(OrderReversal_, TheOnlyInvoiceOfAFullyDeliveredOrderLeavesItsBalanceEqualToItsValue)
{
    postAndKeepOpen(invoice("5501", "1.000,00", "50,00"));
    // The second column selected is SALDOPEDIDO: delivering 1000 of 1000 brings it to 0, from
    // where the reversal has to raise it to 1000 again.
    ASSERT_EQ(rows(kOrderColumns).first().at(1), QVariant(0.0));
    OrderReversal reversal(dm());
    const ReversedOrder after = reversal.write(*reversal.plan(1234, 7, QStringLiteral("5501")));
    EXPECT_EQ(after.saldoPedido, 1000);
    EXPECT_EQ(after.valorEntregue, 0);
    EXPECT_EQ(after.lancado, 0);
}

// One key is wrong at a time, first the invoice, then the manufacturer, then the order, which
// shows that plan() needs all three to match.
TEST_F(OrderReversal_, AnInvoiceNotPostedForTheOrderPlansNothing)
{
    postAndKeepOpen(invoice("5501", "400,00", "20,00"));
    OrderReversal reversal(dm());
    EXPECT_FALSE(reversal.plan(1234, 7, QStringLiteral("9999")).has_value());
    EXPECT_FALSE(reversal.plan(1234, 8, QStringLiteral("5501")).has_value());
    EXPECT_FALSE(reversal.plan(1300, 7, QStringLiteral("5501")).has_value());
}

TEST_F(OrderReversal_, APostingCommittedByAnotherComputerMeanwhileIsKept)
{
    postAndKeepOpen(invoice("5501", "400,00", "20,00"));

    // The other computer has posted invoice 5502 and not yet committed.
    const QString folder = QFileInfo(dm().DalmorQuib.database()).absolutePath();
    // A second module on the same database folder plays the other computer.
    TDMTab other;
    other.useDatabasesIn(folder);
    ScriptedAnswers otherAnswers;
    // Its commission of 15,00 at the sales person's rate of 3,00 gives 15 * 3 / 100 = 0.45, the
    // share the order must still hold at the end.
    const PostingOutcome otherPlan = InvoicePosting(other).plan(invoice("5502", "300,00", "15,00"), otherAnswers);
    ASSERT_TRUE(otherPlan.plan.has_value());
    // The test opens the transaction itself so that it can hold the posting uncommitted for as
    // long as the reversal has to wait.
    auto otherTransaction = std::make_unique<FbTransaction>(other.DalmorQuib);
    InvoicePosting(other).writeOnce(*otherPlan.plan);

    // This computer reverses 5501 meanwhile: it waits for the other's order row.
    QString failed;
    std::thread computer([&folder, &failed] {
        TDMTab module;
        module.useDatabasesIn(folder);
        OrderReversal reversal(module);
        try {
            // The plan is filled in by hand with the keys and an empty last member. The figures
            // expected below include 5502, which is committed only during the wait, so write() has
            // to work from the order as it stands afterwards.
            reversal.write(ReversalPlan{1234, 7, QStringLiteral("5501"), {}});
        } catch (const SettlementFailure &failure) {
            // Kept for the main thread to check after the join; an exception leaving the thread's
            // function would end the whole test program.
            failed = failure.message();
        }
    });
    // Polls Firebird's monitoring table for up to 20 seconds until the reversal's update is
    // running. That update sets PEDIDO to itself: it changes no value but needs the row the other
    // transaction holds. Committing before it runs would not exercise the wait.
    const bool waiting = QTest::qWaitFor([this] {
        return value(QStringLiteral("select count(*) from MON$STATEMENTS where MON$STATE = 1 "
                                    "and MON$SQL_TEXT starting with 'update CAPPED set PEDIDO = PEDIDO'"))
                   .toInt()
            > 0;
    }, 20000);
    // Done whether or not the wait was seen, since the reversal may be blocked until then and
    // join() would not return.
    otherTransaction->commit();
    otherTransaction.reset();
    computer.join();
    EXPECT_TRUE(waiting) << "the reversal waited for the posting";

    EXPECT_EQ(failed, QString());
    EXPECT_EQ(rows(QStringLiteral("select NF from NFPED")), (QList<QVariantList>{{QStringLiteral("5502")}}));
    // 5502 as if posted alone: 300 delivered, its commission of 15 typed; the commission
    // balance is the order's 50 less 20 less 15, given back 20.
    EXPECT_EQ(rows(kOrderColumns), (QList<QVariantList>{{300.0, 700.0, 15.0, 35.0, 0.45, 1}}));
}

} // namespace repquib::testing
