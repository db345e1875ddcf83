#pragma once

#include "orders/order_figures.h"

#include <QString>

namespace repquib {

class FbConnection;

// An order received from another computer without what was typed, for which no typed data give
// back every figure its sender stated (orders/exact_retyping.h), keeps the value, discount and
// taxes of its header and the unit prices and line totals of its items as the sender stored them
// (PEDVALREM), and is shown, printed and sent on with them, as an order with a posting is. No
// calculation, switch change or start works it out again; a new reception of it decides afresh,
// and an item saved in the order window or a load makes it an order worked out here.

// What an order that keeps the sender's figures holds, as a condition on the header row named
// `header` (CAPPED) of the main database.
QString keepsSenderFiguresCondition(const QString &header);

// Marks the order as keeping the sender's figures, or forgets the mark. Throw DbError.
void keepSenderFigures(FbConnection &main, int pedido);
void forgetSenderFigures(FbConnection &main, int pedido);

// Whether the order keeps the sender's figures; then the figures' value, discount and taxes
// (`figures` as its lines give them) become the ones stored on it, its gross and cascade those
// that make them up on paper. Throws DbError.
bool keepStoredSenderFigures(FbConnection &main, int pedido, OrderFigures &figures);

} // namespace repquib
