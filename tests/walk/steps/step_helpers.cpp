#include "tests/walk/steps/step_helpers.h"

#include "orders/money_text.h"
#include "tests/walk/installation.h"
#include "tests/walk/walk_model.h"

namespace repquib::testing::walk {

std::vector<HeldClient> pickableClients(StepContext &context, Stored &stored)
{
    std::vector<HeldClient> out;
    for (const StoredClient &client : stored.clients()) {
        // 1 deactivated and 3 potential are left out of the list an order starts from.
        if (client.situation == 1 || client.situation == 3)
            continue;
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
        const auto client = salesPersonOfClient.find(order.client);
        if (order.salesPerson == salesPerson && !order.tag.isEmpty() && order.date >= from
            && client != salesPersonOfClient.end() && client->second == salesPerson)
            tags.push_back(order.tag);
    }
    return tags;
}

void see(StepContext &context, const QString &what)
{
    context.seen << what;
}

} // namespace repquib::testing::walk
