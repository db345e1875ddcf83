#pragma once

#include "data/option_flags.h"

#include <QString>

#include <optional>

namespace repquib {

class FbConnection;

// An order with a posting keeps the figures it was posted with (orders/posted_figures.h), worked
// out under its manufacturer's switches of that time. When those switches change how orders add
// up (orders/switch_change_figures.h), the order keeps the ones it was stored under (PEDPAREMP),
// and is shown and printed by them as long as it has a posting: its lines, its gross, its
// discounts and its total add up on paper as they did when it was posted. An order stored again
// by the switches in place keeps none.

// Keeps `before` with every order of the manufacturer that has a posting and keeps no switches
// yet, inside whatever transaction is open on the main database. Throws DbError.
void keepSwitchesOfPostedOrders(FbConnection &main, int manufacturer, const ManufacturerFlags &before);

// Forgets the switches kept with the manufacturer's orders without a posting: they are stored by
// the switches in place. Throws DbError.
void forgetSwitchesOfUnpostedOrders(FbConnection &main, int manufacturer);

// The switch string the order keeps, when it keeps one; and the same kept with it again once its
// rows were written anew. Throw DbError.
std::optional<QString> postedSwitchesOf(FbConnection &main, int pedido);
void keepPostedSwitches(FbConnection &main, int pedido, const QString &switches);

// Forgets the switches the order keeps: it is stored by the switches in place. Throws DbError.
void forgetPostedSwitches(FbConnection &main, int pedido);

// The switches the order is shown and printed by: its manufacturer's (`manufacturer`), where the
// order has a posting and keeps the switches it was stored under with the figure switches
// (positions 11 and 15) taken from those. Throws DbError.
ManufacturerFlags orderSwitches(FbConnection &main, int pedido, const ManufacturerFlags &manufacturer);

} // namespace repquib
