/*
 * Turns a computer's stored rows and the questions its user answered into lists of clients and
 * orders, which the steps use to choose what to do and to correct the model afterwards. Rows are
 * matched to the model by tag, so an order without one is passed over. The helpers for an update
 * or a pull work in two halves: unsentOrders() has to be called before the transfer changes the
 * rows, while releasedOrders(), ordersLeftOutBesideKept() and withdrawnOrders() interpret the
 * recorded answers and the model after it.
 */
#include "tests/walk/steps/step_helpers.h"

#include "orders/money_text.h"
#include "tests/walk/installation.h"
#include "tests/walk/walk_model.h"
#include "tests/walk/world.h"

#include <QRegularExpression>

#include <set>

namespace repquib::testing::walk {

std::vector<HeldClient> pickableClients(StepContext &context, Stored &stored)
{
    std::vector<HeldClient> out;
    for (const StoredClient &client : stored.clients()) {
        // 1 deactivated and 3 potential are left out of the list an order starts from.
        if (client.situation == 1 || client.situation == 3)
            continue;
        // A client the model cannot match to a person is left out, so `person` is never null in
        // the result. It is a pointer, not a copy of the person.
        const Person *person = stored.personOf(context.model, client);
        if (person)
            out.push_back({client, person});
    }
    return out;
}

QString typedNumber(qint64 tenThousandths)
{
    return plainNumberText(static_cast<double>(tenThousandths) / 10000);
}

std::vector<HeldOrder> heldOrders(StepContext &context, Stored &stored)
{
    std::vector<HeldOrder> out;
    for (const StoredOrder &order : stored.orders()) {
        if (order.posted || order.tag.isEmpty())
            continue;
        // An order the model does not know is dropped, so callers can use the `order` pointer
        // without a test and change the model's order through it.
        if (ModelOrder *known = context.model.orderTagged(order.tag))
            out.push_back({order, known});
    }
    return out;
}

std::vector<QString> ordersForSalesPerson(Stored &central, int salesPerson, const QDate &from)
{
    std::map<int, int> salesPersonOfClient;
    for (const StoredClient &client : central.clients())
        salesPersonOfClient[client.code] = client.salesPerson;
    std::vector<QString> tags;
    for (const StoredOrder &order : central.orders()) {
        // Both the order and its client must belong to the sales person. An order of sales person
        // 1 for a client now assigned to 2 is not listed, nor is one whose client is no longer
        // among the central office's clients.
        const auto client = salesPersonOfClient.find(order.client);
        if (order.salesPerson == salesPerson && !order.tag.isEmpty() && order.date >= from
            && client != salesPersonOfClient.end() && client->second == salesPerson)
            tags.push_back(order.tag);
    }
    return tags;
}

std::map<int, QString> unsentOrders(Stored &stored)
{
    std::map<int, QString> unsent;
    for (const StoredOrder &order : stored.orders()) {
        // A sender number other than 0 marks an order received from another computer, so it does
        // not count as this computer's own unsent one.
        if (order.bordero != 2 && order.senderNumber == 0 && !order.tag.isEmpty())
            unsent[order.pedido] = order.tag;
    }
    return unsent;
}

std::vector<QString> releasedOrders(const StepContext &context, const std::map<int, QString> &unsent)
{
    std::vector<QString> released;
    // A number that was not among the unsent orders before the transfer is ignored, so a Yes about
    // another order releases nothing.
    const auto release = [&](int pedido) {
        if (const auto order = unsent.find(pedido); order != unsent.end())
            released.push_back(order->second);
    };
    static const QRegularExpression named(QStringLiteral("^PEDIDO (\\d+)"));
    static const QRegularExpression listed(QStringLiteral("\\d+"));
    for (const auto &[question, answer] : context.asked) {
        if (answer != Answer::Yes)
            continue;
        if (question.startsWith(QStringLiteral("HÁ "))) {
            // "HÁ n PEDIDO(S) ... EXCLUIRIA OU SUBSTITUIRIA: 5, 6"
            const QString numbers = question.section(QLatin1Char('\n'), 0, 0).section(QStringLiteral(": "), 1);
            // Only the text after the first ": " of the first line is searched. In "HÁ 2 PEDIDO(S)
            // ...: 5, 6" that leaves "5, 6", so the leading count 2 is not taken for an order
            // number.
            for (const QRegularExpressionMatch &match : listed.globalMatch(numbers))
                release(match.captured(0).toInt());
            continue;
        }
        if (const QRegularExpressionMatch match = named.match(question); match.hasMatch())
            release(match.captured(1).toInt());
    }
    return released;
}

namespace {

// The numbers of this computer's unsent orders the user kept by a Não: the one the question on
// them all lists, when it lists one, or the one a question names.
std::set<int> keptUnsentNumbers(const StepContext &context)
{
    std::set<int> kept;
    static const QRegularExpression named(QStringLiteral("^PEDIDO (\\d+)"));
    static const QRegularExpression listed(QStringLiteral("\\d+"));
    for (const auto &[question, answer] : context.asked) {
        if (answer == Answer::Yes)
            continue;
        if (!question.contains(QStringLiteral("AINDA NÃO ENVIADO")))
            continue;
        if (question.startsWith(QStringLiteral("HÁ "))) {
            const QString numbers = question.section(QLatin1Char('\n'), 0, 0).section(QStringLiteral(": "), 1);
            std::vector<int> shown;
            for (const QRegularExpressionMatch &match : listed.globalMatch(numbers))
                shown.push_back(match.captured(0).toInt());
            // A No to a list of several, such as "5, 6", does not by itself keep either of them
            // here; a list with 5 alone keeps 5. Otherwise an order counts as kept through a
            // question that names it.
            if (shown.size() == 1)
                kept.insert(shown.front());
            continue;
        }
        if (const QRegularExpressionMatch match = named.match(question); match.hasMatch())
            kept.insert(match.captured(1).toInt());
    }
    return kept;
}

} // namespace

std::vector<QString> ordersLeftOutBesideKept(const StepContext &context, const std::vector<StoredOrder> &here,
                                             const std::vector<StoredOrder> &central, const std::vector<QString> &carried)
{
    const std::set<QString> carriedTags(carried.begin(), carried.end());
    const std::set<int> kept = keptUnsentNumbers(context);
    std::vector<QString> leftOut;
    for (const StoredOrder &own : here) {
        // The kept number is checked against the rows from before the transfer, under the same
        // conditions as in unsentOrders().
        if (!kept.count(own.pedido) || own.bordero == 2 || own.senderNumber != 0 || own.tag.isEmpty())
            continue;
        for (const StoredOrder &received : central) {
            // If order 7 was kept here, this finds an order the central office received under the
            // sender's number 7 with the same sales person, manufacturer and day. An equal tag
            // would be the same order come back, not a rival, and one that was not carried cannot
            // have been left out.
            if (received.senderNumber == own.pedido && received.salesPerson == own.salesPerson
                && received.manufacturer == own.manufacturer && received.date == own.date && !received.tag.isEmpty()
                && received.tag != own.tag && carriedTags.count(received.tag))
                leftOut.push_back(received.tag);
        }
    }
    return leftOut;
}

std::vector<QString> withdrawnOrders(const StepContext &context, const std::vector<QString> &carried)
{
    const std::set<QString> stillCarried(carried.begin(), carried.end());
    std::vector<QString> withdrawn;
    for (const ModelOrder &order : context.model.orders()) {
        // This relies on mustBeAt being up to date, so callers run it after their other changes to
        // those sets. Orders typed on this computer are never withdrawn by it.
        if (order.origin != context.site() && order.mustBeAt.count(context.site()) && !order.mustBeAt.count(Site::C)
            && !stillCarried.count(order.tag))
            withdrawn.push_back(order.tag);
    }
    return withdrawn;
}

WalkRandom sideRandom(const StepContext &context, quint64 choice)
{
    // The seed fills the upper half and the choice is mixed in by an odd factor, so different
    // choices under one seed start differently. The same choice gives the same sequence each time:
    // a new use needs a number of its own, and 1 is taken by drawPeriodStart().
    return WalkRandom((quint64(context.line.seed) << 32) ^ (choice * 0x9E3779B97F4A7C15ULL));
}

QDate drawPeriodStart(const StepContext &context)
{
    WalkRandom random = sideRandom(context, 1);
    if (random.chance(50))
        return {2020, 1, 1};
    // From today back to 45 days ago, both included, by the world's clock and not the machine's,
    // so that a repeated walk gets the same day.
    return context.world.now().date().addDays(-random.uniform(0, 45));
}

void see(StepContext &context, const QString &what)
{
    context.seen << what;
}

} // namespace repquib::testing::walk
