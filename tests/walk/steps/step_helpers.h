#pragma once

#include "tests/walk/step.h"
#include "tests/walk/stored.h"

#include <QString>

#include <vector>

namespace repquib::testing::walk {

// A client of the computer the user sits at, with the person it is.
struct HeldClient {
    StoredClient client;
    const Person *person = nullptr;
};

// The clients a user of the computer can pick for an order (active, a person typed, not
// deleted there).
std::vector<HeldClient> pickableClients(StepContext &context, Stored &stored);

// An amount or percentage in ten-thousandths as a user types it ("1234,5678").
QString typedNumber(qint64 tenThousandths);

// The computer's own orders without a posting, by the model's order, from its stored rows: those
// a user there can open, change, send or post. Each with its number there.
struct HeldOrder {
    StoredOrder stored;
    ModelOrder *order = nullptr;
};
std::vector<HeldOrder> heldOrders(StepContext &context, Stored &stored);

// The orders (by tag) the central office holds for a sales person's computer: the sales person's,
// of a client of theirs (an order whose client the sales person does not have cannot come down
// with it), dated from `from` on.
std::vector<QString> ordersForSalesPerson(Stored &central, int salesPerson, const QDate &from);

// Records what the user saw.
void see(StepContext &context, const QString &what);

} // namespace repquib::testing::walk
