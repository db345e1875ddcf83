#pragma once

#include <QList>
#include <QString>

namespace repquib {

class FbConnection;

// The transactions a database holds "in limbo": transactions over several databases whose commit
// was cut short between its two phases (the process died once they were prepared and before every
// database committed them). Their rows cannot be read until each is committed or rolled back in
// every database it spans. One look at the database's transaction inventory, cheap when none is
// there. Throws DbError when the database cannot be asked.
QList<qint64> limboTransactions(FbConnection &connection);

// Settles every transaction the database holds in limbo through the engine's automated two-phase
// recovery (gfix -two_phase), run by the in-process engine's service manager: each one is committed
// in every database it spans when any of them committed it (or all of them only prepared it), and
// rolled back when any rolled it back or never prepared it, so that all of them keep the whole
// transaction or none of it. The engine's recovery of a database reached through a server cannot
// attach again the databases the transaction names (by their network address, with no password):
// such a database is left to its administrator. Returns why some transactions are still in limbo,
// the engine's words among it; empty when none is. Throws DbError when the database cannot be asked.
QString settleLimboTransactions(FbConnection &connection);

} // namespace repquib
