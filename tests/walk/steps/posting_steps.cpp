// The central office posts an invoice against an order (045: the value delivered, the
// commission, the invoice number; "Efetiva"), and takes a posting back ("E X T O R N A   N O T A").
#include "data/dmtab.h"
#include "data/statement.h"
#include "finance/invoice_posting.h"
#include "finance/order_reversal.h"
#include "finance/posting_panel.h"
#include "tests/walk/installation.h"
#include "tests/walk/steps/step_helpers.h"
#include "tests/walk/world.h"

#include <algorithm>

namespace repquib::testing::walk {

namespace {

// Hands each question's text to the step's context for an answer and records the pair in asked, so
// the walk keeps what was asked and how it was answered. The kind of question is ignored. It holds
// a reference, so the context must outlive it.
class WalkPostingQuestions : public PostingQuestions {
public:
    explicit WalkPostingQuestions(StepContext &context) : m_context(context) {}
    Answer ask(PostingQuestion, const QString &text) override
    {
        const Answer answer = m_context.answer(text);
        m_context.asked.emplace_back(text, answer);
        return answer;
    }

private:
    StepContext &m_context;
};

StepOutcome post(StepContext &context)
{
    Stored &stored = context.here.stored();
    std::vector<HeldOrder> orders = heldOrders(context, stored);
    // Orders without a positive value leave before the draw, and an empty remainder ends the step
    // before pick is called.
    std::erase_if(orders, [](const HeldOrder &held) { return held.stored.figures[0] <= 0; });
    if (orders.empty())
        return StepOutcome::NothingToDo;
    const HeldOrder &held = orders[static_cast<std::size_t>(context.random.pick(orders))];
    // The stored figure has four implied decimals: 1234500 becomes 123,45. A partial delivery is
    // rounded to cents, so 33 % of 123,45 is round(4073,85) / 100 = 40,74.
    const double value = static_cast<double>(held.stored.figures[0]) / 10000;
    // The whole value delivered, or a part of it.
    const double delivered = context.random.chance(70) ? value : std::round(value * context.random.uniform(10, 90)) / 100;
    PostingRequest request;
    request.pedido = held.stored.pedido;
    request.ValEnt = panelAmountText(delivered);
    request.ComPed = QStringLiteral("5");
    request.ComVen = QStringLiteral("3");
    // Five percent of the delivered value, rounded to cents: 40,74 * 5 = 203,7, which gives 2,04.
    // ValCom carries it as panel text and ValComOri as a number, so both must follow ComPed if
    // that percentage changes.
    request.ValCom = panelAmountText(std::round(delivered * 5) / 100);
    request.ValComOri = std::round(delivered * 5) / 100;
    request.ConPag = QStringLiteral("30/60/90");
    request.NotFis = proposedInvoiceNumber(context.here.dm().DalmorQuib, held.stored.manufacturer, held.stored.pedido);
    request.DatFat = context.world.now().date().toString(QStringLiteral("dd/MM/yyyy"));
    WalkPostingQuestions questions(context);
    const InvoicePosting posting(context.here.dm());
    // Planning asks the questions and comes before the write. A refusal is logged and a missing
    // plan passes silently. Both count as nothing to do, while a failure in the write fails the
    // step.
    const PostingOutcome outcome = posting.plan(request, questions);
    if (outcome.refusal) {
        see(context, QStringLiteral("posting refused: ") + outcome.refusal->message);
        return StepOutcome::NothingToDo;
    }
    if (!outcome.plan)
        return StepOutcome::NothingToDo;
    try {
        posting.write(*outcome.plan);
    } catch (const PostingFailure &failure) {
        throw StepFailure(QStringLiteral("the posting of order %1 failed: %2").arg(held.stored.pedido).arg(failure.message()));
    }
    const QString switches = context.model.switches(context.site(), held.stored.manufacturer);
    // Recorded only after the write succeeded, and each set of switches once, however many
    // postings the order gets under it.
    if (std::find(held.order->postedUnder.begin(), held.order->postedUnder.end(), switches) == held.order->postedUnder.end())
        held.order->postedUnder.push_back(switches);
    see(context, QStringLiteral("order %1 (%2) posted, invoice %3 of %4")
                     .arg(held.stored.pedido)
                     .arg(held.order->tag, request.NotFis, request.ValEnt));
    return StepOutcome::Done;
}

StepOutcome reverse(StepContext &context)
{
    Stored &stored = context.here.stored();
    struct Invoice {
        int pedido;
        int rep;
        QString nf;
    };
    std::vector<Invoice> invoices;
    {
        // The inner block destroys the statement before the reversal is planned and written.
        // Sorting by order and invoice keeps the list from depending on the order in which the
        // database happens to return rows.
        Statement rows(stored.main(), QStringLiteral("select PEDIDO, REP, NF from NFPED order by PEDIDO, NF"));
        rows.exec();
        while (rows.next())
            invoices.push_back({rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toString()});
    }
    if (invoices.empty())
        return StepOutcome::NothingToDo;
    const Invoice &invoice = invoices[static_cast<std::size_t>(context.random.pick(invoices))];
    const OrderReversal reversal(context.here.dm());
    // Order, REP and invoice number together identify the posting to take back. An empty plan ends
    // the step with nothing written.
    const std::optional<ReversalPlan> plan = reversal.plan(invoice.pedido, invoice.rep, invoice.nf);
    if (!plan)
        return StepOutcome::NothingToDo;
    try {
        reversal.write(*plan);
    } catch (const SettlementFailure &failure) {
        throw StepFailure(QStringLiteral("the reversal of invoice %1 failed: %2").arg(invoice.nf, failure.message()));
    }
    // Only the log is told: postedUnder in the model keeps the switches of the reversed posting.
    see(context, QStringLiteral("invoice %1 of order %2 reversed").arg(invoice.nf).arg(invoice.pedido));
    return StepOutcome::Done;
}

} // namespace

std::vector<StepKind> postingSteps()
{
    // Both steps run at Site::C alone. Designated initialisers must follow the declaration order
    // of StepKind's fields, and those not named keep their defaults.
    return {
        {.name = "posting.post", .weight = 5, .sites = {Site::C}, .run = post},
        {.name = "posting.reverse", .weight = 2, .sites = {Site::C}, .run = reverse},
    };
}

} // namespace repquib::testing::walk
