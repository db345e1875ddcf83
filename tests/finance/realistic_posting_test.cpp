// Postings on the realistic installation that the amounts and parties of a real agency
// bring about: tiny totals on a condition with groups that are not whole numbers, a
// negative delivery, and an order whose sales person is not registered here.
#include "tests/finance/realistic_posting.h"

namespace repquib::testing {

namespace {

// Manufacturer 6: the commission follows the client's payments (PAGCOM 1), PERCOMFAT empty.
constexpr int kFollowsPayments = 6;

} // namespace

class RealisticPostingTest : public RealisticPosting {};

// "1/2/3/4/5/6X/7X/8X/9X/10X" has ten groups that divide the amount and five that fall due:
// the cents of a tiny total go to the instalments written, none under 0,01.
TEST_F(RealisticPostingTest, TinyTotalsSpreadTheirCentsOverTheInstalmentsWritten)
{
    const struct {
        const char *valEnt;
        QList<QVariantList> instalments; // SEQ, days after the invoice, VALOR
        QString notice;
    } cases[] = {
        {"0,05", {{1, 1, 0.01}, {2, 2, 0.01}, {3, 3, 0.01}, {4, 4, 0.01}, {5, 5, 0.01}}, QString()},
        {"0,03", {{1, 1, 0.01}, {2, 2, 0.01}, {3, 3, 0.01}},
         QStringLiteral("O valor de 0,03 não dá 5 parcelas de pelo menos 0,01: foram lançadas 3 parcelas de 0,01, com os "
                        "primeiros vencimentos.")},
        {"0,01", {{1, 1, 0.01}},
         QStringLiteral("O valor de 0,01 não dá 5 parcelas de pelo menos 0,01: foi lançada 1 parcela de 0,01, com o primeiro "
                        "vencimento.")},
    };
    RealisticInstallation &r = installation();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.valEnt);
        const int pedido = r.addOrder(r.orderOfAThousand(kFollowsPayments, RealisticInstallation::groupedCondition()));
        ScriptedAnswers answers;
        const PostingOutcome outcome = post(request(pedido, QStringLiteral("NF-%1").arg(pedido),
                                                    QString::fromLatin1(c.valEnt), QStringLiteral("0,00")),
                                            answers);
        ASSERT_TRUE(outcome.plan.has_value());
        EXPECT_EQ(outcome.plan->instalmentNotice, c.notice);
        const QList<QVariantList> written = rows(
            QStringLiteral("select SEQ - (select coalesce(min(SEQ), 1) - 1 from DEBCLI where NRPEDIDO = :PEDIDO), "
                           "DATAVENCIMENTO - cast('2026-03-10' as date), VALOR from DEBCLI where NRPEDIDO = :PEDIDO order by SEQ"),
            {{QStringLiteral("PEDIDO"), pedido}});
        EXPECT_EQ(written, c.instalments);
    }
}

TEST_F(RealisticPostingTest, ANegativeDeliveryIsRefusedSayingHowToUndoAnInvoice)
{
    RealisticInstallation &r = installation();
    const int pedido = r.addOrder(r.orderOfAThousand(kFollowsPayments, RealisticInstallation::termCondition()));
    ScriptedAnswers answers;
    const PostingOutcome outcome = post(request(pedido, QStringLiteral("5501"), QStringLiteral("-100,00"), QStringLiteral("0,00")),
                                        answers);
    ASSERT_TRUE(outcome.refusal.has_value());
    EXPECT_EQ(outcome.refusal->message, negativeDeliveryMessage());
    EXPECT_TRUE(outcome.refusal->message.contains(QStringLiteral("E X T O R N A   N O T  A")));
    EXPECT_EQ(outcome.refusal->focus, PanelField::ValEnt);
    EXPECT_TRUE(answers.asked.isEmpty());
    EXPECT_EQ(value(QStringLiteral("select count(*) from NFPED")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from DEBCLI")).toInt(), 0);
}

// An order received from a sales person this computer does not know: the user is told the
// code and chooses between posting without a sales person and stopping.
TEST_F(RealisticPostingTest, AnUnregisteredSalesPersonIsNamedAndTheUserChooses)
{
    RealisticInstallation &r = installation();
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        RealisticOrder order = r.orderOfAThousand(2, RealisticInstallation::termCondition());
        order.salesPerson = 77;
        const int pedido = r.addOrder(order);
        const QVariantMap key{{QStringLiteral("PEDIDO"), pedido}};
        ScriptedAnswers answers({{PostingQuestion::UnknownSalesPerson, answer}});
        const PostingOutcome outcome =
            post(request(pedido, QStringLiteral("NF-%1").arg(pedido), QStringLiteral("1.000,00"), QStringLiteral("50,00")),
                 answers);
        ASSERT_EQ(answers.asked, QList<PostingQuestion>{PostingQuestion::UnknownSalesPerson});
        EXPECT_EQ(answers.texts.value(0), unknownSalesPersonQuestion(77));
        EXPECT_TRUE(answers.texts.value(0).contains(QStringLiteral("vendedor 77 ")));
        const int invoices = value(QStringLiteral("select count(*) from NFPED where PEDIDO = :PEDIDO"), key).toInt();
        if (answer == Answer::Yes) {
            ASSERT_TRUE(outcome.plan.has_value());
            EXPECT_EQ(invoices, 1);
            // Posted without a sales person: no movement, nobody credited.
            EXPECT_EQ(value(QStringLiteral("select count(*) from COMVEN where PEDIDO = :PEDIDO"), key).toInt(), 0);
            EXPECT_EQ(rows(QStringLiteral("select VALORENTREGUE, COMISSAOPAGAVENDEDOR, LANCADO from CAPPED where PEDIDO = :PEDIDO"),
                           key),
                      (QList<QVariantList>{{1000.0, 0.0, 2}}));
        } else {
            EXPECT_FALSE(outcome.plan.has_value());
            EXPECT_FALSE(outcome.refusal.has_value()) << "given up, not refused";
            EXPECT_EQ(invoices, 0);
            EXPECT_EQ(value(QStringLiteral("select LANCADO from CAPPED where PEDIDO = :PEDIDO"), key).toInt(), 0);
        }
    }
}

// Posted without a sales person whom this computer does not know, the invoice credits him
// nothing, neither now nor through its instalments' payments once he is registered here.
TEST_F(RealisticPostingTest, AnInvoicePostedWithoutItsSalesPersonCreditsHimNothingOnceHeIsRegistered)
{
    RealisticInstallation &r = installation();
    const int later = r.releasingSalesPerson() + 1; // the code his registration will take
    RealisticOrder order = r.orderOfAThousand(kFollowsPayments, RealisticInstallation::termCondition());
    order.salesPerson = later;
    const int pedido = r.addOrder(order);
    const QVariantMap key{{QStringLiteral("PEDIDO"), pedido}};
    ScriptedAnswers answers({{PostingQuestion::UnknownSalesPerson, Answer::Yes}});
    ASSERT_TRUE(post(request(pedido, QStringLiteral("NF-%1").arg(pedido), QStringLiteral("1.000,00"), QStringLiteral("50,00")),
                     answers)
                    .plan.has_value());
    ASSERT_EQ(value(QStringLiteral("select count(*) from DEBCLI where NRPEDIDO = :PEDIDO"), key).toInt(), 3);

    ASSERT_EQ(r.addSalesPerson(QStringLiteral("JOÃO CARLOS DA SILVEIRA BRANDÃO ASSUNÇÃO"), 3, 0), later);
    r.setCommission(kFollowsPayments, later, 3, 0);
    settleEveryInstalment(pedido, answers);

    EXPECT_EQ(value(QStringLiteral("select count(*) from DEBCLI where NRPEDIDO = :PEDIDO and SITUACAO = 1"), key).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("select count(*) from COMVEN where PEDIDO = :PEDIDO"), key).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from COMNFVEN where PEDIDO = :PEDIDO and CODIGOVENDEDOR <> 0"), key).toInt(),
              0);
    // The order's commission balance takes the payments all the same.
    EXPECT_EQ(rows(QStringLiteral("select COMISSAOPAGAVENDEDOR, SALDOCOMISSAO from CAPPED where PEDIDO = :PEDIDO"), key),
              (QList<QVariantList>{{0.0, 50.0}}));
}

} // namespace repquib::testing
