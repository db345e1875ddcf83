/*
 * Drives the posting, settlement and reversal classes against the test databases and reads back
 * what they wrote. Each operation is planned first and written when a plan comes out; without one,
 * write is not called. An invoice goes through request and post, its instalments can then be
 * settled, and reverse undoes it. Figures come back through rows and value, which share one query
 * path on the main database.
 */
#include "tests/finance/realistic_posting.h"

#include "data/dmtab.h"
#include "data/shared_query.h"
#include "finance/debit_settlement.h"
#include "finance/order_reversal.h"
#include "finance/posting_panel.h"
#include "orders/money_text.h"

namespace repquib::testing {

PostingRequest RealisticPosting::request(int pedido, const QString &nf, const QString &valEnt, const QString &valCom)
{
    PostingRequest r;
    r.pedido = pedido;
    r.ValEnt = valEnt;
    r.ComPed = QStringLiteral("5,00");
    r.ComVen = QStringLiteral("3,00");
    r.ValCom = valCom;
    r.ConPag = value(QStringLiteral("select CONDICAOPAGAMENTO from CAPPED where PEDIDO = :PEDIDO"), {{"PEDIDO", pedido}})
                   .toString();
    r.NotFis = nf;
    r.DatFat = QStringLiteral("10/03/2026");
    // The typed text becomes a number: "1.000,00" loses its dot and reads as 1000.0; text that is
    // no number counts as 0.
    r.ValComOri = readTypedNumber(withoutThousandsDots(valCom)).value_or(0.0);
    return r;
}

PostingOutcome RealisticPosting::post(const PostingRequest &request, PostingQuestions &questions)
{
    InvoicePosting posting(dm());
    PostingOutcome outcome = posting.plan(request, questions);
    if (outcome.plan)
        posting.write(*outcome.plan);
    return outcome;
}

void RealisticPosting::settleEveryInstalment(int pedido, PostingQuestions &questions)
{
    // rows() has copied the whole result before the loop starts, so settling an instalment cannot
    // disturb the select it came from.
    for (const QVariantList &row : rows(QStringLiteral("select REPRESENTADA, SEQ, VALOR from DEBCLI where NRPEDIDO = :PEDIDO "
                                                       "and SITUACAO = 0 order by SEQ"),
                                        {{"PEDIDO", pedido}})) {
        DebitSettlement settlement(dm());
        const DebitSettlementOutcome outcome = settlement.plan(
            {row.at(0).toInt(), row.at(1).toInt(), QStringLiteral("20/04/2026"), panelAmountText(row.at(2).toDouble())},
            questions);
        // A failed ASSERT leaves just this function; the test that called it runs on.
        ASSERT_TRUE(outcome.plan.has_value()) << (outcome.refusal ? outcome.refusal->toStdString() : "stopped");
        settlement.write(*outcome.plan);
    }
}

std::size_t RealisticPosting::reverse(int pedido, const QString &nf)
{
    OrderReversal reversal(dm());
    const int rep = value(QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = :PEDIDO"), {{"PEDIDO", pedido}})
                        .toInt();
    const std::optional<ReversalPlan> plan = reversal.plan(pedido, rep, nf);
    // EXPECT, because gtest's ASSERT needs a function returning void.
    EXPECT_TRUE(plan.has_value()) << "invoice " << nf.toStdString() << " is not posted";
    if (!plan)
        return 0;
    reversal.write(*plan);
    return plan->pagas.size();
}

QList<QVariantList> RealisticPosting::rows(const QString &sql, const QVariantMap &params)
{
    SharedQuery query(QStringLiteral("QTeste"), dm().DalmorQuib);
    query.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        query.setParam(it.key(), it.value());
    query.open();
    QList<QVariantList> out;
    for (bool row = query.first(); row; row = query.next()) {
        QVariantList values;
        for (const QString &field : query.fieldNames()) {
            const QVariant v = query.value(field);
            // Rounded doubles compare equal to the plain literals in the tests.
            values << (v.typeId() == QMetaType::Double ? QVariant(roundMoney(v.toDouble())) : v);
        }
        out << values;
    }
    query.close();
    return out;
}

QVariant RealisticPosting::value(const QString &sql, const QVariantMap &params)
{
    const QList<QVariantList> found = rows(sql, params);
    // No row gives a null QVariant, which toInt() turns into 0.
    return found.isEmpty() || found.first().isEmpty() ? QVariant() : found.first().first();
}

} // namespace repquib::testing
