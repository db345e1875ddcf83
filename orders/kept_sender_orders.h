#pragma once

#include <QList>

namespace repquib {

class TDMTab;

// An earlier version kept some received orders at the figures their sender stored, without what
// was typed, and listed them in PEDVALREM. Each is now made an order of typed data as a reception
// makes it (orders/sent_order_typing.h) and calculated by its manufacturer's switches in place,
// then taken off the list; each in a transaction of its own on the main database. One with a
// posting keeps what was posted. Returns the orders typed anew, in number order. Throws DbError;
// those done before it stay done.
QList<int> retypeOrdersKeptAtSenderFigures(TDMTab &dm);

} // namespace repquib
