#pragma once

#include "orders/order_figures.h"

#include <QString>

namespace repquib {

class FbConnection;

// An order received from another computer whose rows lack what was typed (a typed price, a
// discount in value per unit) cannot be worked out here: it keeps the value, discount and taxes
// of its header and the unit prices, line totals and discounts in value of its items as the
// sender stored them (PEDVALREM), and is shown, printed and sent on with them, as an order with a
// posting is. Nothing works it out again from its lines until the user does: a calculation in
// the order window, or an item saved there, works it out and forgets the mark; so does a new
// reception of the same order.

// What an order that keeps the sender's figures holds, as a condition on the header row named
// `header` (CAPPED) of the main database.
QString keepsSenderFiguresCondition(const QString &header);

// Whether the order keeps the sender's figures. Throws DbError.
bool keepsSenderFigures(FbConnection &main, int pedido);

// Marks the order as keeping the sender's figures, or forgets the mark. Throw DbError.
void keepSenderFigures(FbConnection &main, int pedido);
void forgetSenderFigures(FbConnection &main, int pedido);

// Whether the order keeps the sender's figures; then the figures' value, discount and taxes
// (`figures` as its lines give them) become the ones stored on it, its gross and cascade those
// that make them up on paper (its pieces stay the lines'). Throws DbError.
bool keepStoredSenderFigures(FbConnection &main, int pedido, OrderFigures &figures);

} // namespace repquib
