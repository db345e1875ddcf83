#pragma once

namespace repquib {

class FbConnection;

// Takes the order's CAPPED row for the transaction in force: a writer that changed it
// and has not committed is waited for, and one that committed after this transaction
// began makes it fail as a concurrent update (DbError, isKeyClash), so the caller makes
// the transaction again on the order's new values. Throws DbError also when the order is
// not stored.
void lockOrder(FbConnection &main, int pedido);

} // namespace repquib
