#pragma once

#include "orders/order_figures.h"

#include <QString>

namespace repquib {

class FbConnection;

// An order with a posting (an invoice posted against it, a commission movement, a delivered
// value) keeps the value, discount and taxes it was posted with: its commission, balances and
// instalments were reckoned on them. No recalculation stores other ones, and it is shown and
// printed with them.

// What an order with a posting holds that one without does not, as a condition on the header
// row named `header` (CAPPED) of the main database.
QString hasPostingCondition(const QString &header);

// Whether the order has a posting. Throws DbError.
bool hasPosting(FbConnection &main, int pedido);

// Whether the order has a posting; then the figures' value, discount and taxes become the ones
// stored on it (its gross and pieces stay the lines'). Throws DbError.
bool keepPostedFigures(FbConnection &main, int pedido, OrderFigures &figures);

// Whether the order's header row (named "c") meets `condition`; then the figures' value,
// discount and taxes become the ones stored on it. Throws DbError.
bool keepHeaderFigures(FbConnection &main, int pedido, const QString &condition, OrderFigures &figures);

} // namespace repquib
