#pragma once

#include <QList>

namespace repquib {

class FbConnection;

// The orders taken here that change client code with their client, when an update gives the
// client's code to another person or brings its person under another code. A copy of an order
// written before (its XML copy) names the old code, which may by then be another person's: the
// moves are kept so that such a copy is put back on the client the order has moved to.

// One client's orders moving from one code to another.
struct OrderClientMove {
    int from = 0;
    int to = 0;
};

// Keeps, as one run, the moves of the orders taken here that `from` holds now: to be called
// before the orders change code, inside the caller's transaction. Throws DbError.
void recordOrderClientMoves(FbConnection &main, const QList<OrderClientMove> &moves);

// Forgets the moves of an order that is deleted, inside the caller's transaction: a later order
// of that number never moved. Throws DbError.
void forgetOrderClientMoves(FbConnection &main, int pedido);

// The client code an order named `codigo` in a copy written at some point has now: each move
// of the order from the code it holds, in run order. `codigo` when it never moved from there.
// Throws DbError.
int clientAfterMoves(FbConnection &main, int pedido, int codigo);

} // namespace repquib
