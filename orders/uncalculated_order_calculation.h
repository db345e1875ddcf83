#pragma once

#include <QList>

#include <functional>

namespace repquib {

class SwitchesInPlace;
class TDMTab;

// An uncalculated order (orders/uncalculated_order.h) without a posting is calculated as the order
// window's "Calculo do pedido" calculates it: from what was typed (prices, discounts, cascades,
// the order's discount in value), by its manufacturer's switches in place, its items rewritten and
// its totals stored. Inside the caller's transaction on the main database; the stock is the
// caller's. Returns whether it was calculated. Throws DbError.
bool calculateIfUncalculatedWithin(TDMTab &dm, int pedido, SwitchesInPlace &switches);

// What became of the orders left uncalculated.
struct LeftOrders {
    QList<int> calculated; // in number order
    bool stopped = false;  // the caller asked to stop before all were calculated
};

// Every uncalculated order without a posting (the program ended between an item's save or a change
// of its items or cascades and the calculation), each calculated as above with its stock given
// back and taken again as the calculation does, in writes over both databases of a fraction of a
// second each (what a write calculated is kept whole or not at all).
// An order another running program holds (orders/order_in_use.h) is left alone: its user is
// between a change and the calculation. `stop`, when given, is asked before each order; once it
// says so, the orders left wait for the next time. Throws DbError; the orders calculated before
// it keep their calculation.
LeftOrders calculateUncalculatedOrders(TDMTab &dm, const std::function<bool()> &stop = {});

} // namespace repquib
