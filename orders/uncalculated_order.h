#pragma once

#include <QString>

namespace repquib {

class FbConnection;

// An order whose items were saved after its last calculation: the item save leaves its value and
// its pieces at 0 until "Calculo do pedido" works them out from the items. Until then its header
// holds none of what its items are worth, so nothing may show, post, send or count that 0: the
// order is calculated first, or the road that would use it refuses it. An order without items
// (typed with its total only) is no such order.

// The condition on the CAPPED row named `header` (its alias) that the order is uncalculated.
QString uncalculatedCondition(const QString &header);

// Whether the stored order is uncalculated. Throws DbError.
bool isUncalculated(FbConnection &main, int pedido);

// What a road that cannot take an uncalculated order says of it.
QString uncalculatedRefusal(int pedido);

// Leaves the order waiting for its calculation, as an item's save leaves it: its value and pieces
// at 0, inside the transaction the caller holds for the change of its items or cascades that
// makes its stored figures none of its own. An order without items, or with a posting (whose
// figures stay as posted), is left as it is. Returns whether it was marked. Throws DbError.
bool markUncalculated(FbConnection &main, int pedido);

} // namespace repquib
