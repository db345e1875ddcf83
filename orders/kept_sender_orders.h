#pragma once

#include <QList>

#include <functional>

namespace repquib {

class TDMTab;

// Orders kept at the figures their sender stated (PEDVALREM, orders/sender_figures.h), received by
// an earlier version or when no typed data were found, are looked at again: each for which typed
// data now give back every figure the sender stated becomes an order of typed data, its figures
// unchanged, and leaves the list; the others stay as they are. Each in a transaction of its own on
// the main database; one with a posting keeps what was posted. `stop`, asked before each order,
// ends the work there (the next start goes on). Returns the orders typed anew, in number order.
// Throws DbError; those done before it stay done.
struct KeptOrdersRetyped {
    QList<int> retyped;
    bool stopped = false;
};
KeptOrdersRetyped retypeOrdersKeptAtSenderFigures(TDMTab &dm, const std::function<bool()> &stop = {});

} // namespace repquib
