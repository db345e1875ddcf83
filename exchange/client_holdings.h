#pragma once

#include "exchange/client_moves.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace repquib {

class FbConnection;

// What a client holds under its code on this computer besides its registration: its orders
// (taken here or received, sent or not) and its rows in every other table keyed by a client's
// code, in the main database and, when given, the master-data database (this computer's own
// rows there). A client that holds anything is never deleted by an update: its rows would stay
// on a code without a client, for the next client of that code to take.
struct ClientHoldings {
    QList<int> orders;  // in number order
    QStringList tables; // the other tables with rows under the code
    bool empty() const { return orders.isEmpty() && tables.isEmpty(); }
    // "PEDIDO(S) 450, 460; REGISTROS EM CLIOBS, VENREPCLI"
    QString text() const;
};

// The orders in `ordersGoing`, which the caller deletes, hold nothing. Throws DbError.
ClientHoldings clientHoldings(FbConnection &main, FbConnection *masterData, int codigo, const QSet<int> &ordersGoing);

// The codes that rows of this computer hold without a client: in the main database (the central
// office's orders aside, whose rows name its clients) and, when its rows are this computer's own,
// in the master-data database. Only reads. Throws DbError.
QSet<int> clientlessCodes(FbConnection &main, FbConnection &masterData, MasterDataClientRows masterDataRows);

// The moves of the rows that no client holds (left under a code whose client was deleted) when
// the update brings a client of that code, which would take them: to a free code each, above
// every code held and every code of the update and of the moves planned already, where they get a
// registration "(SEM CADASTRO)", so that no one's history joins another person. The rows of the
// master-data database move too when they are this computer's own. Only reads. Throws DbError.
std::vector<ClientMove> planClientlessMoves(FbConnection &main, FbConnection &masterData, MasterDataClientRows masterDataRows,
                                            const IncomingUpdate &update, const std::vector<ClientMove> &planned);

} // namespace repquib
