#pragma once

namespace repquib {

class FbConnection;
struct OrderTotals;
struct TypedOrder;
struct WorkedOutOrder;

// Writes an order's worked-out figures (orders/order_working_out.h) into its rows, inside
// whatever transaction is open on the main database. Throws DbError.

// Each item whose pieces, unit price, line total or discount text the working-out changes is
// rewritten with them; an empty size is stored as 0, unless `sizesAsStored` (an order received
// from elsewhere keeps its sizes as they came). A row that holds them already is left alone.
void storeWorkedOutItems(FbConnection &main, const TypedOrder &order, const WorkedOutOrder &worked, bool sizesAsStored);

// The header's value, taxes, discount, cascade text and pieces.
void storeWorkedOutHeader(FbConnection &main, int pedido, const OrderTotals &totals);

} // namespace repquib
