// Settling a client instalment on real databases: the commission credited to the order
// and written as movements over the cases that change it, the checks made before any
// write, and two computers settling the same instalment.
#include "tests/finance/finance_fixture.h"

#include "finance/debit_settlement.h"
#include "finance/order_reversal.h"

#include <QFileInfo>
#include <QTest>

#include <thread>

namespace repquib::testing {

namespace {

// The varying columns of one expected COMVEN row; the test adds the fixed ones. comissaoPedido is
// this sales person's part of the commission, comissaoDigitada the payment's whole commission
// before PERCOMFAT and the split: 3,75 and 12,50 for a share of 30 %.
struct Movement {
    int seq;
    int vendedor;
    double perRep;
    double perVen;
    double valorEntregue;
    double aReceber;
    double comissaoPedido;
    double comissaoVendedor;
    double comissaoDigitada;
};

// The arrange statements run on the order's database and the arrangeMaster ones on the other,
// where the manufacturers and sales people are. An empty movements list means that the settlement
// must write none.
struct SettlementCase {
    const char *name;
    QStringList arrange{};
    QStringList arrangeMaster{};
    QList<Movement> movements{};
    double paga = 0;          // COMISSAOPAGAVENDEDOR afterwards
    double saldoComissao = 0; // SALDOCOMISSAO afterwards
};

void PrintTo(const SettlementCase &c, std::ostream *out)
{
    *out << c.name;
}

// Order, sales person and share of the commission. The two shares add up to 100, so the split
// credits the same 0,375 in total as a single sales person.
const QString kSplit = QStringLiteral("insert into RATCOM values (1234, 10, 30)");
const QString kSplit2 = QStringLiteral("insert into RATCOM values (1234, 12, 70)");

// Changes the order's own manufacturer, 7. The fixture leaves PERCOMFAT unset, so cases without
// this statement run with it empty.
QString perComFat(const char *value)
{
    return QStringLiteral("update REPRES set PERCOMFAT = %1 where CODIGO = 7").arg(QLatin1String(value));
}

// An instalment of 250,00 of order 1234 (5 % and 3 %): a commission of 12,50 of which
// the sales person's 3 % is 0,375.
const QList<SettlementCase> &settlementCases()
{
    // In the split, 12,50 x 30 % = 3,75 and 3 % of that is 0,1125; the 3 % is the order's, not the
    // 2 % stored for sales people 10 and 12. PERCOMFAT 10 leaves 225,00 and 11,25, of which 3 % is
    // 0,3375. With 2,6 twice, 250,00 gives 6,50 and then 0,169.
    static const QList<SettlementCase> table = {
        {"one sales person", {}, {}, {{1, 4, 5, 3, 250, 0, 12.5, 0.375, 12.5}}, 0.375, 12.5},
        {"a split among two sales people", {kSplit, kSplit2}, {},
         {{1, 10, 5, 3, 250, 0, 3.75, 0.1125, 12.5}, {2, 12, 5, 3, 250, 0, 8.75, 0.2625, 12.5}}, 0.375, 12.5},
        {"PERCOMFAT 0 leaves the whole commission", {}, {perComFat("0")},
         {{1, 4, 5, 3, 250, 0, 12.5, 0.375, 12.5}}, 0.375, 12.5},
        {"PERCOMFAT 10 takes a tenth out of the commission and the amount", {}, {perComFat("10")},
         {{1, 4, 5, 3, 225, 0, 11.25, 0.3375, 12.5}}, 0.3375, 11.25},
        {"PERCOMFAT 100 leaves nothing to credit", {}, {perComFat("100")}, {}, 0, 0},
        {"percentages of 2,6 are used as stored",
         {QStringLiteral("update CAPPED set PERCOMREP = 2.6, PERCOMVEN = 2.6 where PEDIDO = 1234")}, {},
         {{1, 4, 2.6, 2.6, 250, 0, 6.5, 0.169, 6.5}}, 0.169, 6.5},
    };
    return table;
}

} // namespace

class DebitSettlementFixture : public FinanceFixture {
protected:
    void SetUp() override
    {
        // Must come first: it opens the databases and writes order 1234, which the statements
        // below change.
        FinanceFixture::SetUp();
        // The order as it stands with 250,00 of its 1000,00 delivered. Both commission columns
        // start at 0, so what a test reads there afterwards is what the settlement added.
        execute(QStringLiteral("update CAPPED set SALDOPEDIDO = 750, SALDOCOMISSAO = 0, COMISSAOPAGAVENDEDOR = 0 "
                               "where PEDIDO = 1234"));
        // The first two values, 7 and 41, are the ones request() names the instalment by. The
        // values go by column position, so a change to DEBCLI's columns has to be followed here.
        execute(QStringLiteral("insert into DEBCLI values (7, 41, '2024-04-09', 250, 1234, 0, 0, '5501/41', 152, 4, "
                               "'5501', null, 0, 0, ' ')"));
    }

    static DebitSettlementRequest request()
    {
        return {7, 41, QStringLiteral("10/04/2024"), QStringLiteral("250,00")};
    }

    // Whole rows of the three tables a settlement writes to, for comparing before and after. The
    // order by keeps the comparison from depending on how the rows happen to be read.
    QList<QList<QVariantList>> state()
    {
        return {rows(QStringLiteral("select * from CAPPED")), rows(QStringLiteral("select * from COMVEN order by SEQ")),
                rows(QStringLiteral("select * from DEBCLI order by SEQ"))};
    }
};

class DebitSettlementCases : public DebitSettlementFixture, public ::testing::WithParamInterface<SettlementCase> {};

TEST_P(DebitSettlementCases, CreditsTheCommissionAndMarksTheInstalmentPaid)
{
    const SettlementCase &c = GetParam();
    for (const QString &sql : c.arrange)
        execute(sql);
    for (const QString &sql : c.arrangeMaster)
        executeMaster(sql);

    // No answer is scripted because no question is expected; the last check of the test holds the
    // settlement to that.
    ScriptedAnswers answers;
    DebitSettlement settlement(dm());
    const DebitSettlementOutcome outcome = settlement.plan(request(), answers);
    ASSERT_TRUE(outcome.plan.has_value()) << (outcome.refusal ? outcome.refusal->toStdString() : "stopped");
    settlement.write(*outcome.plan);

    QList<QVariantList> expected;
    for (const Movement &m : c.movements) {
        // One value per COMVEN column, in the table's order, because the rows are read with select
        // *. The ninth differs by path: the order's own sales person, 4, gets the commission
        // balance after the settlement, those of a split get the 750 that SetUp puts in
        // SALDOPEDIDO. The sales person's commission fills two columns.
        expected << QVariantList{1234, m.seq, QDate(2024, 4, 10), 152, m.vendedor, m.perRep, m.perVen, 7,
                                 m.vendedor == 4 ? c.saldoComissao : 750.0, m.valorEntregue, m.aReceber,
                                 m.comissaoPedido, m.comissaoVendedor, m.comissaoVendedor, m.comissaoDigitada,
                                 QStringLiteral("5501"), QStringLiteral("0")};
    }
    EXPECT_EQ(rows(QStringLiteral("select * from COMVEN order by SEQ")), expected);
    EXPECT_EQ(rows(QStringLiteral("select COMISSAOPAGAVENDEDOR, SALDOCOMISSAO from CAPPED")),
              (QList<QVariantList>{{c.paga, c.saldoComissao}}));
    EXPECT_EQ(rows(QStringLiteral("select SITUACAO, DATAPAGAMENTO from DEBCLI")),
              (QList<QVariantList>{{1, QDate(2024, 4, 10)}}));
    EXPECT_TRUE(answers.asked.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Settlements, DebitSettlementCases, ::testing::ValuesIn(settlementCases()));

TEST_F(DebitSettlementFixture, InvalidInputIsRefusedBeforeAnyWrite)
{
    const struct {
        const char *datPag;
        const char *valEnt;
        const char *refusal;
    } cases[] = {{"31/02/2024", "250,00", "Data Inválida"},
                 {"  /  /    ", "250,00", "Data Inválida"},
                 {"10/04/2024", "25a", "Valor inválido em \"Valor Entregue\": 25a"}};
    const auto before = state();
    for (const auto &c : cases) {
        ScriptedAnswers answers;
        const DebitSettlementOutcome outcome = DebitSettlement(dm()).plan(
            {7, 41, QString::fromLatin1(c.datPag), QString::fromLatin1(c.valEnt)}, answers);
        EXPECT_FALSE(outcome.plan.has_value()) << c.datPag;
        // An outcome without a refusal compares as an empty text and fails here instead of reading
        // an empty optional. The expected texts have accents, hence UTF-8.
        EXPECT_EQ(outcome.refusal.value_or(QString()), QString::fromUtf8(c.refusal));
    }
    EXPECT_EQ(state(), before);
}

TEST_F(DebitSettlementFixture, APaidInstalmentIsRefused)
{
    execute(QStringLiteral("update DEBCLI set SITUACAO = 1"));
    ScriptedAnswers answers;
    const DebitSettlementOutcome outcome = DebitSettlement(dm()).plan(request(), answers);
    EXPECT_EQ(outcome.refusal.value_or(QString()), QStringLiteral("TÍTULO JÁ BAIXADO"));
}

TEST_F(DebitSettlementFixture, WithoutAnEstablishedRateYesWritesNothingAndNoSettlesCreditingNoOne)
{
    // The order still stores its 3 %: the rate of 0 in VENDEDOR is enough to raise the question.
    executeMaster(QStringLiteral("update VENDEDOR set COMISSAO = 0 where CODIGO = 4"));
    const auto before = state();
    ScriptedAnswers yes;
    EXPECT_FALSE(DebitSettlement(dm()).plan(request(), yes).plan.has_value());
    EXPECT_EQ(yes.asked, QList<PostingQuestion>{PostingQuestion::NoSalesPersonCommission});
    EXPECT_EQ(state(), before);

    ScriptedAnswers no({{PostingQuestion::NoSalesPersonCommission, Answer::No}});
    DebitSettlement settlement(dm());
    const DebitSettlementOutcome outcome = settlement.plan(request(), no);
    ASSERT_TRUE(outcome.plan.has_value());
    settlement.write(*outcome.plan);
    EXPECT_EQ(value(QStringLiteral("select count(*) from COMVEN")).toInt(), 0);
    // Without a sales person the payment credits no one; the order's balance still grows.
    EXPECT_EQ(rows(QStringLiteral("select COMISSAOPAGAVENDEDOR, SALDOCOMISSAO from CAPPED")),
              (QList<QVariantList>{{0.0, 12.5}}));
}

// Both computers plan while the instalment is open, so neither plan knows of the other. The first
// writes and keeps its transaction open, the second has to wait for it, and after the commit must
// find the instalment paid and write nothing.
TEST_F(DebitSettlementFixture, TheSameInstalmentSettledOnTwoComputersIsPaidOnce)
{
    const QString folder = QFileInfo(dm().DalmorQuib.database()).absolutePath();
    TDMTab other;
    other.useDatabasesIn(folder);
    ScriptedAnswers otherAnswers;
    const DebitSettlementOutcome otherPlan = DebitSettlement(other).plan(request(), otherAnswers);
    ASSERT_TRUE(otherPlan.plan.has_value());
    // This computer planned too, on the instalment still open.
    ScriptedAnswers answers;
    const DebitSettlementOutcome plan = DebitSettlement(dm()).plan(request(), answers);
    ASSERT_TRUE(plan.plan.has_value());

    // Held open around writeOnce, so that the first computer's changes stay uncommitted and its
    // locks stay in place until the commit below.
    auto otherTransaction = std::make_unique<FbTransaction>(other.DalmorQuib);
    DebitSettlement(other).writeOnce(*otherPlan.plan);

    QString failed;
    // The thread builds its own module because a Qt database connection may be used only in the
    // thread that created it. The exception is caught inside, since one that left the thread
    // function would end the program.
    std::thread computer([&folder, &plan, &failed] {
        TDMTab module;
        module.useDatabasesIn(folder);
        try {
            DebitSettlement(module).write(*plan.plan);
        } catch (const SettlementFailure &failure) {
            failed = failure.message();
        }
    });
    // Polls Firebird's monitoring table for up to 20 seconds until the second computer's update of
    // the order is active. Committing earlier could let the two run one after the other, and the
    // wait would go untested.
    const bool waiting = QTest::qWaitFor([this] {
        return value(QStringLiteral("select count(*) from MON$STATEMENTS where MON$STATE = 1 "
                                    "and MON$SQL_TEXT starting with 'update CAPPED set PEDIDO = PEDIDO'"))
                   .toInt()
            > 0;
    }, 20000);
    // Must come before the join: the thread is waiting for this transaction, and the join would
    // wait for the thread.
    otherTransaction->commit();
    otherTransaction.reset();
    computer.join();
    // Checked after the join, so that the thread has ended whatever the result.
    EXPECT_TRUE(waiting);

    EXPECT_EQ(failed, QStringLiteral("TÍTULO JÁ BAIXADO"));
    // A second payment would show as two movements and a balance of 25,00.
    EXPECT_EQ(value(QStringLiteral("select count(*) from COMVEN")).toInt(), 1);
    EXPECT_EQ(rows(QStringLiteral("select COMISSAOPAGAVENDEDOR, SALDOCOMISSAO from CAPPED")),
              (QList<QVariantList>{{0.375, 12.5}}));
}

} // namespace repquib::testing
