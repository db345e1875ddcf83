#pragma once

namespace repquib {

class FbConnection;
class SwitchesInPlace;

// An order with a posting keeps the figures it was posted with (orders/posted_figures.h): one
// received from another computer is not worked out here. Its items' discounts in value per unit
// may not have come with it (an update file's item record, a package's item packet and an order's
// XML copy do not carry them). Each item that came without one takes the one that what was typed
// gives it (orders/sent_order_typing.h), where one setting a sender may have gives from what was
// typed every unit price and the total the order holds; where none does, the items stay as they
// came rather than take a discount no setting explains. Nothing else of the order changes. Runs
// inside the caller's transaction on the main database. Throws DbError.
void restorePostedValueDiscounts(FbConnection &main, int pedido, SwitchesInPlace &switches);

} // namespace repquib
