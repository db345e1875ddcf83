#pragma once

#include <QList>

namespace repquib {

class SwitchesInPlace;
class TDMTab;

// An uncalculated order (orders/uncalculated_order.h) without a posting is calculated as the order
// window's "Calculo do pedido" calculates it: from what was typed (prices, discounts, cascades,
// the order's discount in value), by its manufacturer's switches in place, its items rewritten and
// its totals stored. Inside the caller's transaction on the main database; the stock is the
// caller's. Returns whether it was calculated. Throws DbError.
bool calculateIfUncalculatedWithin(TDMTab &dm, int pedido, SwitchesInPlace &switches);

// Every uncalculated order without a posting (the program ended between an item's save and the
// calculation), each calculated as above and its stock taken as the calculation takes it, each in
// a write of its own over both databases. Returns the orders calculated, in number order. Throws
// DbError; the orders calculated before it keep their calculation.
QList<int> calculateUncalculatedOrders(TDMTab &dm);

} // namespace repquib
