#pragma once

namespace repquib {

class FbConnection;

// An order's posting state (CAPPED.LANCADO): 0 not posted, 1 posted and still open,
// 2 closed.

// The state the settlement dialog's switch moves to: an open order closes, any other
// (not posted, or closed) opens.
int switchedOrderState(int lancado);

// Stores the state. Throws DbError.
void storeOrderState(FbConnection &main, int pedido, int lancado);

} // namespace repquib
