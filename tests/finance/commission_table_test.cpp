// The sales person's credit and the order's balances through the whole road of two
// invoices, on the realistic installation: both posted, every instalment settled, the
// first reversed. Over PAGCOM 0/1, PERCOMFAT empty/0/30/100, CONCOM 0/1, with and without a
// sales person, on terms (30/60/90) and for cash ("A VISTA", "0"). Every expected figure is
// worked out by hand below.
//
// An order of 1.000,00 at 5 % (commission 50,00), the sales person at 3 %. Invoice 5501
// delivers 600,00 with a commission of 30,00 (on terms: instalments of 200,00), 5502
// delivers 400,00 with 20,00 (133,33 + 133,33 + 133,34). The sales person's share is 3 % of
// 50,00 = 1,50: 0,90 of 5501 and 0,60 of 5502.
//
// The commission of a payment is 5 % of it (16,6665 for 333,33); with PERCOMFAT f the
// settlement adds to the order's commission balance what is left once f % is out:
// 200,00 gives 10 - 3 = 7 at 30 %, 133,33 gives 6,6665 - 2,0000 = 4,6665 and 133,34 gives
// 6,667 - 2,0001 = 4,6669 (four places, halves to even); 21 + 13,9999 = 34,9999.
// The postings leave the balance at 50 - 30 - 20 = 0; reversing 5501 gives its 30,00 back
// and takes out what its settlements added.
#include "tests/finance/realistic_posting.h"

#include <optional>

namespace repquib::testing {

namespace {

struct CommissionCase {
    int pagCom;
    std::optional<double> perComFat; // nothing: empty
    int conCom;
    const char *condition;
    bool vendedor;         // false: his rate for the manufacturer is 0 and the question is answered No
    double pagoLancadas;   // COMISSAOPAGAVENDEDOR after both postings
    double pago;           // after every instalment was settled
    double saldoComissao;  // SALDOCOMISSAO then
    double pagoEstorno;    // COMISSAOPAGAVENDEDOR after reversing 5501
    double saldoEstorno;   // SALDOCOMISSAO then
};

void PrintTo(const CommissionCase &c, std::ostream *out)
{
    *out << "PAGCOM " << c.pagCom << " PERCOMFAT " << (c.perComFat ? QString::number(*c.perComFat).toStdString() : "empty")
         << " CONCOM " << c.conCom << " " << c.condition << (c.vendedor ? " with" : " without") << " sales person";
}

constexpr std::nullopt_t kEmpty = std::nullopt;
const char *const kTerm = "30/60/90";

// PAGCOM 0, or a cash sale: there is nothing to settle, so the posting credits 3 % of the
// whole commission (0,90 + 0,60) whatever PERCOMFAT says, and the reversal takes 0,90 back.
// PAGCOM 1 on terms: the posting credits 3 % of the share paid at invoicing (30 %: 0,27 +
// 0,18; 100 %: all), or all of it with CONCOM 1; the settlements credit the rest: 1,50 in
// the end.
const CommissionCase kCases[] = {
    {0, kEmpty, 0, kTerm, true, 1.5, 1.5, 0, 0.6, 30},
    {0, 0.0, 0, kTerm, true, 1.5, 1.5, 0, 0.6, 30},
    {0, 30.0, 0, kTerm, true, 1.5, 1.5, 0, 0.6, 30},
    {0, 100.0, 0, kTerm, true, 1.5, 1.5, 0, 0.6, 30},
    {0, kEmpty, 1, kTerm, true, 1.5, 1.5, 0, 0.6, 30},
    {0, 0.0, 1, kTerm, true, 1.5, 1.5, 0, 0.6, 30},
    {0, 30.0, 1, kTerm, true, 1.5, 1.5, 0, 0.6, 30},
    {0, 100.0, 1, kTerm, true, 1.5, 1.5, 0, 0.6, 30},
    {1, kEmpty, 0, kTerm, true, 0, 1.5, 50, 0.6, 50},
    {1, 0.0, 0, kTerm, true, 0, 1.5, 50, 0.6, 50},
    {1, 30.0, 0, kTerm, true, 0.45, 1.5, 34.9999, 0.6, 43.9999},
    {1, 100.0, 0, kTerm, true, 1.5, 1.5, 0, 0.6, 30},
    {1, kEmpty, 1, kTerm, true, 1.5, 1.5, 50, 0.6, 50},
    {1, 0.0, 1, kTerm, true, 1.5, 1.5, 50, 0.6, 50},
    {1, 30.0, 1, kTerm, true, 1.5, 1.5, 34.9999, 0.6, 43.9999},
    {1, 100.0, 1, kTerm, true, 1.5, 1.5, 0, 0.6, 30},
    // Cash sales write no instalment: the posting credits the whole share, as PAGCOM 0 does.
    {1, kEmpty, 0, "A VISTA", true, 1.5, 1.5, 0, 0.6, 30},
    {1, 0.0, 0, "A VISTA", true, 1.5, 1.5, 0, 0.6, 30},
    {1, 30.0, 0, "A VISTA", true, 1.5, 1.5, 0, 0.6, 30},
    {1, 100.0, 0, "A VISTA", true, 1.5, 1.5, 0, 0.6, 30},
    {1, kEmpty, 1, "0", true, 1.5, 1.5, 0, 0.6, 30},
    {1, 0.0, 1, "0", true, 1.5, 1.5, 0, 0.6, 30},
    {1, 30.0, 1, "0", true, 1.5, 1.5, 0, 0.6, 30},
    {0, 30.0, 0, "A VISTA", true, 1.5, 1.5, 0, 0.6, 30},
    // Without a sales person nobody is credited; the order's balances move all the same.
    {0, kEmpty, 0, kTerm, false, 0, 0, 0, 0, 30},
    {0, 0.0, 0, kTerm, false, 0, 0, 0, 0, 30},
    {0, 30.0, 0, kTerm, false, 0, 0, 0, 0, 30},
    {0, 100.0, 0, kTerm, false, 0, 0, 0, 0, 30},
    {0, kEmpty, 1, kTerm, false, 0, 0, 0, 0, 30},
    {0, 0.0, 1, kTerm, false, 0, 0, 0, 0, 30},
    {0, 30.0, 1, kTerm, false, 0, 0, 0, 0, 30},
    {0, 100.0, 1, kTerm, false, 0, 0, 0, 0, 30},
    {1, kEmpty, 0, kTerm, false, 0, 0, 50, 0, 50},
    {1, 0.0, 0, kTerm, false, 0, 0, 50, 0, 50},
    {1, 30.0, 0, kTerm, false, 0, 0, 34.9999, 0, 43.9999},
    {1, 100.0, 0, kTerm, false, 0, 0, 0, 0, 30},
    {1, kEmpty, 1, kTerm, false, 0, 0, 50, 0, 50},
    {1, 0.0, 1, kTerm, false, 0, 0, 50, 0, 50},
    {1, 30.0, 1, kTerm, false, 0, 0, 34.9999, 0, 43.9999},
    {1, 100.0, 1, kTerm, false, 0, 0, 0, 0, 30},
    {1, 30.0, 0, "A VISTA", false, 0, 0, 0, 0, 30},
    {1, 30.0, 1, "0", false, 0, 0, 0, 0, 30},
};

const QString kRoadOrderColumns = QStringLiteral(
    "select VALORENTREGUE, SALDOPEDIDO, VALORCOMISSAO, SALDOCOMISSAO, COMISSAOPAGAVENDEDOR, LANCADO, COMISSAOVENDEDOR "
    "from CAPPED where PEDIDO = :PEDIDO");
// What the commission movements (the invoiced-commission report's rows) credit the sales person.
const QString kMovementsCredit = QStringLiteral("select coalesce(sum(COMISSAOVENDEDOR), 0) from COMVEN where PEDIDO = :PEDIDO");

} // namespace

class CommissionTable : public RealisticPosting, public ::testing::WithParamInterface<CommissionCase> {
protected:
    // The question of a sales person without a commission is answered No; the order with
    // a balance left is kept open.
    ScriptedAnswers answers{{{PostingQuestion::NoSalesPersonCommission, Answer::No}}};

    void postInvoice(int pedido, const char *nf, const char *valEnt, const char *valCom)
    {
        const PostingOutcome outcome =
            post(request(pedido, QString::fromLatin1(nf), QString::fromLatin1(valEnt), QString::fromLatin1(valCom)), answers);
        ASSERT_TRUE(outcome.plan.has_value()) << (outcome.refusal ? outcome.refusal->message.toStdString() : "stopped");
    }
};

TEST_P(CommissionTable, CreditsTheSalesPersonsShareOnceAndTheReversalTakesBackItsInvoicesPart)
{
    const CommissionCase &c = GetParam();
    RealisticInstallation &r = installation();
    const int manufacturer = RealisticInstallation::manufacturer({c.pagCom, c.perComFat});
    const int salesPerson = c.conCom == 1 ? r.releasingSalesPerson() : r.salesPerson();
    if (!c.vendedor)
        r.setCommission(manufacturer, salesPerson, 0, c.conCom);
    RealisticOrder order = r.orderOfAThousand(manufacturer, QString::fromLatin1(c.condition));
    order.salesPerson = salesPerson;
    const int pedido = r.addOrder(order);
    const QVariantMap key{{QStringLiteral("PEDIDO"), pedido}};

    postInvoice(pedido, "5501", "600,00", "30,00");
    postInvoice(pedido, "5502", "400,00", "20,00");
    // COMISSAOVENDEDOR holds 3 % of the last invoice's commission, and nothing without a sales person.
    const double comissaoVendedor = c.vendedor ? 0.6 : 0.0;
    EXPECT_EQ(rows(kRoadOrderColumns, key), (QList<QVariantList>{{1000.0, 0.0, 50.0, 0.0, c.pagoLancadas, 2, comissaoVendedor}}));
    EXPECT_EQ(value(kMovementsCredit, key).toDouble(), c.pagoLancadas);
    const bool onTerms = c.pagCom == 1 && QLatin1String(c.condition) == QLatin1String(kTerm);
    const QList<QVariantList> instalmentSums =
        onTerms ? QList<QVariantList>{{QStringLiteral("5501"), 600.0}, {QStringLiteral("5502"), 400.0}} : QList<QVariantList>{};
    EXPECT_EQ(rows(QStringLiteral("select NF, sum(VALOR) from DEBCLI where NRPEDIDO = :PEDIDO group by NF order by NF"), key),
              instalmentSums);

    settleEveryInstalment(pedido, answers);
    EXPECT_EQ(rows(kRoadOrderColumns, key),
              (QList<QVariantList>{{1000.0, 0.0, 50.0, c.saldoComissao, c.pago, 2, comissaoVendedor}}));
    EXPECT_EQ(value(kMovementsCredit, key).toDouble(), c.pago);

    // The paid instalments are named in the question; the reversal deletes them.
    EXPECT_EQ(reverse(pedido, QStringLiteral("5501")), onTerms ? 3u : 0u);
    EXPECT_EQ(rows(kRoadOrderColumns, key),
              (QList<QVariantList>{{400.0, 600.0, 20.0, c.saldoEstorno, c.pagoEstorno, 1, comissaoVendedor}}));
    EXPECT_EQ(value(kMovementsCredit, key).toDouble(), c.pagoEstorno);
    EXPECT_EQ(value(QStringLiteral("select count(*) from DEBCLI where NF = '5501'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from COMNFVEN where NF = '5501'")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommissionTable, ::testing::ValuesIn(kCases));

} // namespace repquib::testing
