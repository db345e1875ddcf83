// No order is on another person's client, and none loses its client: on every computer the client
// an order names by its code is the person it was typed for. Where a user deleted that client,
// the order keeps the code, and no other client may come to it (an update or a pull that brings
// another client to the code moves the order to a code of its own, "(SEM CADASTRO)").
#include "tests/walk/invariants/invariants.h"

namespace repquib::testing::walk {

void checkOrdersOnTheirClients(InvariantContext &context)
{
    for (const Site site : kSites) {
        Stored &stored = context.stored(site);
        std::map<int, StoredClient> clients;
        for (const StoredClient &client : stored.clients())
            clients[client.code] = client;
        for (const StoredOrder &order : stored.orders()) {
            const ModelOrder *typed = context.model.orderTagged(order.tag);
            if (!typed)
                continue;
            const Person *person = context.model.person(typed->person);
            const auto client = clients.find(order.client);
            const QString key = QStringLiteral("order %1 (%2)").arg(order.pedido).arg(order.tag);
            if (client == clients.end()) {
                // Only the user's deletion of the order's own client leaves it without one.
                if (!context.model.deletedClient(site, order.client) || !context.model.deletedPerson(site, typed->person))
                    context.add("orders on their clients", site,
                                key + QStringLiteral(" names client %1, which is gone").arg(order.client));
                continue;
            }
            // The rows of a deleted client that an update or a pull moved to a code of their own.
            if (client->second.name == QLatin1String(kWithoutRegistration) && context.model.deletedPerson(site, typed->person))
                continue;
            const Person *holder = stored.personOf(context.model, client->second);
            if (context.model.deletedClient(site, order.client) && holder != person) {
                context.add("orders on their clients", site,
                            key + QStringLiteral(" of a deleted client stands on client %1 \"%2\" registered since")
                                      .arg(order.client)
                                      .arg(client->second.name.left(30)));
                continue;
            }
            if (holder != person)
                context.add("orders on their clients", site,
                            key + QStringLiteral(" of %1 stands on client %2 \"%3\", %4")
                                      .arg(person->names.last().left(30))
                                      .arg(order.client)
                                      .arg(client->second.name.left(30),
                                           holder ? QStringLiteral("another person") : QStringLiteral("nobody typed")));
        }
    }
}

} // namespace repquib::testing::walk
