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

// The orders of this computer not sent to the central office, by number: those an update or a
// pull may ask about.
std::map<int, QString> unsentOrders(Stored &stored);

// The orders (by tag) the user let an update or a pull remove by a Yes to its questions: every one
// the question on them all lists, or the one a question names.
std::vector<QString> releasedOrders(const StepContext &context, const std::map<int, QString> &unsent);

// The central office's orders (by tag, of `central`, among those `carried`) that an update or a
// pull leaves out beside an order of this computer (of `here`) not sent yet that the user kept by
// a Não to its questions: one the central office received from another computer under the kept
// order's number, of its sales person, manufacturer and day. A package names no sending
// computer, so the update or the pull takes it for the kept order as the central office received
// it, and counts it as not received.
std::vector<QString> ordersLeftOutBesideKept(const StepContext &context, const std::vector<StoredOrder> &here,
                                             const std::vector<StoredOrder> &central, const std::vector<QString> &carried);

// The orders (by tag) another computer typed that this laptop holds as the central office's and
// the central office no longer holds (its user let a received order of their number take their
// place), which an update or a pull now taking what it carries may remove: the update or the pull
// carries them no more.
std::vector<QString> withdrawnOrders(const StepContext &context, const std::vector<QString> &carried);

// A random source of the step's own for a choice added after walks were kept: drawn apart from
// the step's source, it leaves the step's other choices, and so the kept walks, as they were.
WalkRandom sideRandom(const StepContext &context, quint64 choice);

// The first day of the period an update or a pull takes, as its user picks it: every order since
// long ago, or since a few weeks before today.
QDate drawPeriodStart(const StepContext &context);

// The orders `pedidos` of the computer sent to the central office in a package (042 by FTP, 047
// through the cloud folder), as the sending window does with those the user marks.
enum class PackageChannel { Ftp, Cloud };
void sendInPackage(StepContext &context, PackageChannel channel, const QList<int> &pedidos);

// Records what the user saw.
void see(StepContext &context, const QString &what);

} // namespace repquib::testing::walk
