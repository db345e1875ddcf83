#pragma once

#include "data/option_flags.h"
#include "tests/walk/site.h"
#include "tests/walk/stored.h"
#include "tests/walk/walk_model.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace repquib::testing::walk {

class World;

// A broken invariant: which, and what breaks it (the computer, the row, the values), and the
// person (Person::id) a client's finding is about, 0 for none.
struct Finding {
    QString invariant;
    QString detail;
    int person = 0;
};

// What the invariants look at after a step: the computers as their databases hold them (read on
// connections of the walk's own), and the model of what the users typed and did.
class InvariantContext {
public:
    InvariantContext(World &world, Model &model);
    ~InvariantContext();

    World &world;
    Model &model;
    Stored &stored(Site site);

    // The order open in a window on the computer, 0 when none: it is between its typing and
    // its calculation, which the figures' rules leave alone.
    int openOrder(Site site) const;

    void add(const char *invariant, Site site, const QString &detail, int person = 0);
    std::vector<Finding> findings;

    // The seed of the samples the costlier rules take (one order shown and printed).
    quint64 sample = 0;

    // The switches of the manufacturer where the computer holds the order.
    ManufacturerFlags switchesOf(Site site, int manufacturer) const;
};

// Every invariant, each a function of its own over every computer, in the order they are told.
struct Invariant {
    const char *name;
    void (*check)(InvariantContext &context);
};
const std::vector<Invariant> &invariants();

// The invariants (invariants/*.cpp).
void checkTypedDataKept(InvariantContext &context);
void checkFiguresAsTyped(InvariantContext &context);
void checkSentOrdersPresent(InvariantContext &context);
void checkOrdersOnTheirClients(InvariantContext &context);
void checkClientTextsKept(InvariantContext &context);
void checkOrderRemarksKept(InvariantContext &context);
void checkSwitchesAsSet(InvariantContext &context);
void checkStockFollowsMovements(InvariantContext &context);
void checkShownAndPrinted(InvariantContext &context);
void checkCatalogueKept(InvariantContext &context);
void checkDatabasesConsistent(InvariantContext &context);

// Whether the typed data of an order's rows are those of a version a user typed, and what
// differs from the nearest when they are not. Descriptions may be as a Windows-1252 file carries
// them when `carriedDescriptions`.
bool sameTyped(const OrderVersion &stored, const OrderVersion &version, bool carriedDescriptions, QString *difference);

// The version of a model order the stored rows hold, or null.
const OrderVersion *matchingVersion(const ModelOrder &order, const OrderVersion &stored, bool carriedDescriptions);

// The name of the client an update or a pull registers at the code it moves a deleted client's
// rows to (exchange/client_moves.cpp).
inline constexpr char kWithoutRegistration[] = "(SEM CADASTRO)";

// A figure in ten-thousandths as "1234.5678".
QString amountText(qint64 tenThousandths);

} // namespace repquib::testing::walk
