// The sales person's credit and the order's balances through the whole road of two
// invoices, on real databases: both posted, every instalment settled, the first
// reversed. Over PAGCOM 0/1, PERCOMFAT empty/0/30/100, CONCOM 0/1, with and without a
// sales person. Every expected figure is worked out by hand below.
//
// Order 1234 of 1.000,00 at 5 % (commission 50,00), sales person 4 at 3 %, condition
// 30/60/90. Invoice 5501 delivers 600,00 with a commission of 30,00 (instalments of
// 200,00), 5502 delivers 400,00 with 20,00 (133,33 + 133,33 + 133,34). The sales person's
// share is 3 % of 50,00 = 1,50: 0,90 of 5501 and 0,60 of 5502.
//
// The commission of a payment is 5 % of it (16,6665 for 333,33); with PERCOMFAT f the
// settlement adds to the order's commission balance what is left once f % is out:
// 200,00 gives 10 - 3 = 7 at 30 %, 133,33 gives 6,6665 - 2,0000 = 4,6665 and 133,34 gives
// 6,667 - 2,0001 = 4,6669 (four places, halves to even); 21 + 13,9999 = 34,9999.
// The postings leave the balance at 50 - 30 - 20 = 0; reversing 5501 gives its 30,00 back
// and takes out what its settlements added.
#include "tests/finance/finance_fixture.h"

#include "finance/debit_settlement.h"
#include "finance/order_reversal.h"
#include "finance/posting_panel.h"

namespace repquib::testing {

namespace {

struct CommissionCase {
    int pagCom;
    const char *perComFat; // "null": empty
    int conCom;
    bool vendedor;         // false: his rate for the manufacturer is 0 and the question is answered No
    double pagoLancadas;   // COMISSAOPAGAVENDEDOR after both postings
    double pago;           // after every instalment was settled
    double saldoComissao;  // SALDOCOMISSAO then
    double pagoEstorno;    // COMISSAOPAGAVENDEDOR after reversing 5501
    double saldoEstorno;   // SALDOCOMISSAO then
};

void PrintTo(const CommissionCase &c, std::ostream *out)
{
    *out << "PAGCOM " << c.pagCom << " PERCOMFAT " << c.perComFat << " CONCOM " << c.conCom
         << (c.vendedor ? " with" : " without") << " sales person";
}

// PAGCOM 0: there is nothing to settle, so the posting credits 3 % of the whole commission
// (0,90 + 0,60) whatever PERCOMFAT says.
// PAGCOM 1: the posting credits 3 % of the share paid at invoicing (30 %: 0,27 + 0,18;
// 100 %: all), or all of it with CONCOM 1; the settlements credit the rest: 1,50 in the end.
const CommissionCase kCases[] = {
    {0, "null", 0, true, 1.5, 1.5, 0, 0.6, 30},
    {0, "0", 0, true, 1.5, 1.5, 0, 0.6, 30},
    {0, "30", 0, true, 1.5, 1.5, 0, 0.6, 30},
    {0, "100", 0, true, 1.5, 1.5, 0, 0.6, 30},
    {0, "null", 1, true, 1.5, 1.5, 0, 0.6, 30},
    {0, "0", 1, true, 1.5, 1.5, 0, 0.6, 30},
    {0, "30", 1, true, 1.5, 1.5, 0, 0.6, 30},
    {0, "100", 1, true, 1.5, 1.5, 0, 0.6, 30},
    {1, "null", 0, true, 0, 1.5, 50, 0.6, 50},
    {1, "0", 0, true, 0, 1.5, 50, 0.6, 50},
    {1, "30", 0, true, 0.45, 1.5, 34.9999, 0.6, 43.9999},
    {1, "100", 0, true, 1.5, 1.5, 0, 0.6, 30},
    {1, "null", 1, true, 1.5, 1.5, 50, 0.6, 50},
    {1, "0", 1, true, 1.5, 1.5, 50, 0.6, 50},
    {1, "30", 1, true, 1.5, 1.5, 34.9999, 0.6, 43.9999},
    {1, "100", 1, true, 1.5, 1.5, 0, 0.6, 30},
    // Without a sales person nobody is credited; the order's balances move all the same.
    {0, "null", 0, false, 0, 0, 0, 0, 30},
    {0, "0", 0, false, 0, 0, 0, 0, 30},
    {0, "30", 0, false, 0, 0, 0, 0, 30},
    {0, "100", 0, false, 0, 0, 0, 0, 30},
    {0, "null", 1, false, 0, 0, 0, 0, 30},
    {0, "0", 1, false, 0, 0, 0, 0, 30},
    {0, "30", 1, false, 0, 0, 0, 0, 30},
    {0, "100", 1, false, 0, 0, 0, 0, 30},
    {1, "null", 0, false, 0, 0, 50, 0, 50},
    {1, "0", 0, false, 0, 0, 50, 0, 50},
    {1, "30", 0, false, 0, 0, 34.9999, 0, 43.9999},
    {1, "100", 0, false, 0, 0, 0, 0, 30},
    {1, "null", 1, false, 0, 0, 50, 0, 50},
    {1, "0", 1, false, 0, 0, 50, 0, 50},
    {1, "30", 1, false, 0, 0, 34.9999, 0, 43.9999},
    {1, "100", 1, false, 0, 0, 0, 0, 30},
};

const QString kRoadOrderColumns = QStringLiteral(
    "select VALORENTREGUE, SALDOPEDIDO, VALORCOMISSAO, SALDOCOMISSAO, COMISSAOPAGAVENDEDOR, LANCADO, COMISSAOVENDEDOR "
    "from CAPPED where PEDIDO = 1234");
// What the commission movements (the invoiced-commission report's rows) credit the sales person.
const QString kMovementsCredit = QStringLiteral("select coalesce(sum(COMISSAOVENDEDOR), 0) from COMVEN");

} // namespace

class CommissionTable : public FinanceFixture, public ::testing::WithParamInterface<CommissionCase> {
protected:
    void SetUp() override
    {
        FinanceFixture::SetUp();
        execute(QStringLiteral("update CAPPED set VALORENTREGUE = 0, SALDOPEDIDO = 1000, VALORCOMISSAO = 0, "
                               "SALDOCOMISSAO = 0, COMISSAOPAGAVENDEDOR = 0, COMISSAOVENDEDOR = 0 where PEDIDO = 1234"));
    }

    // The question of a sales person without a commission is answered No; the order with
    // a balance left is kept open.
    ScriptedAnswers answers{{{PostingQuestion::NoSalesPersonCommission, Answer::No}}};

    void postInvoice(const char *nf, const char *valEnt, const char *valCom, double valComOri)
    {
        PostingRequest typed = request();
        typed.NotFis = QString::fromLatin1(nf);
        typed.ValEnt = QString::fromLatin1(valEnt);
        typed.ValCom = QString::fromLatin1(valCom);
        typed.ValComOri = valComOri;
        const PostingOutcome outcome = post(typed, answers);
        ASSERT_TRUE(outcome.plan.has_value()) << (outcome.refusal ? outcome.refusal->message.toStdString() : "stopped");
    }

    // Each open instalment, in number order, paid in full on 20/04/2024.
    void settleEveryInstalment()
    {
        for (const QVariantList &row : rows(QStringLiteral(
                 "select REPRESENTADA, SEQ, VALOR from DEBCLI where NRPEDIDO = 1234 and SITUACAO = 0 order by SEQ"))) {
            DebitSettlement settlement(dm());
            const DebitSettlementOutcome outcome = settlement.plan(
                {row.at(0).toInt(), row.at(1).toInt(), QStringLiteral("20/04/2024"), panelAmountText(row.at(2).toDouble())},
                answers);
            ASSERT_TRUE(outcome.plan.has_value()) << (outcome.refusal ? outcome.refusal->toStdString() : "stopped");
            settlement.write(*outcome.plan);
        }
    }
};

TEST_P(CommissionTable, CreditsTheSalesPersonsShareOnceAndTheReversalTakesBackItsInvoicesPart)
{
    const CommissionCase &c = GetParam();
    executeMaster(QStringLiteral("update REPRES set PAGCOM = %1, PERCOMFAT = %2 where CODIGO = 7")
                      .arg(c.pagCom)
                      .arg(QLatin1String(c.perComFat)));
    execute(QStringLiteral("insert into VENREPCOM values (7, 4, %1, %2)").arg(c.vendedor ? 3 : 0).arg(c.conCom));

    postInvoice("5501", "600,00", "30,00", 30);
    postInvoice("5502", "400,00", "20,00", 20);
    // COMISSAOVENDEDOR holds 3 % of the last invoice's commission, and nothing without a sales person.
    const double comissaoVendedor = c.vendedor ? 0.6 : 0.0;
    EXPECT_EQ(rows(kRoadOrderColumns),
              (QList<QVariantList>{{1000.0, 0.0, 50.0, 0.0, c.pagoLancadas, 2, comissaoVendedor}}));
    EXPECT_EQ(value(kMovementsCredit).toDouble(), c.pagoLancadas);
    const QList<QVariantList> instalmentSums =
        c.pagCom == 1 ? QList<QVariantList>{{QStringLiteral("5501"), 600.0}, {QStringLiteral("5502"), 400.0}}
                      : QList<QVariantList>{};
    EXPECT_EQ(rows(QStringLiteral("select NF, sum(VALOR) from DEBCLI group by NF order by NF")), instalmentSums);

    settleEveryInstalment();
    EXPECT_EQ(rows(kRoadOrderColumns),
              (QList<QVariantList>{{1000.0, 0.0, 50.0, c.saldoComissao, c.pago, 2, comissaoVendedor}}));
    EXPECT_EQ(value(kMovementsCredit).toDouble(), c.pago);

    // The paid instalments are named in the question; the reversal deletes them.
    OrderReversal reversal(dm());
    const std::optional<ReversalPlan> plan = reversal.plan(1234, 7, QStringLiteral("5501"));
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->pagas.size(), c.pagCom == 1 ? 3u : 0u);
    reversal.write(*plan);
    EXPECT_EQ(rows(kRoadOrderColumns),
              (QList<QVariantList>{{400.0, 600.0, 20.0, c.saldoEstorno, c.pagoEstorno, 1, comissaoVendedor}}));
    EXPECT_EQ(value(kMovementsCredit).toDouble(), c.pagoEstorno);
    EXPECT_EQ(value(QStringLiteral("select count(*) from DEBCLI where NF = '5501'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from COMNFVEN where NF = '5501'")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommissionTable, ::testing::ValuesIn(kCases));

} // namespace repquib::testing
