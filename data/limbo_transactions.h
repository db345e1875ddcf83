#pragma once

#include "data/commit_description.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace repquib {

class FbConnection;

// What a database keeps of its part of a transaction over several databases while it is prepared:
// the state (RDB$TRANSACTIONS.RDB$TRANSACTION_STATE) and the description. The part's own commit
// erases it; its own rollback, or a recovery's commit or rollback, keeps it with the state given.
inline constexpr int kCommitted = 2;
inline constexpr int kRolledBack = 3;
struct Described {
    int state = 0;
    QList<CommitPart> parts;
};
// Throws DbError when the database cannot be asked.
std::optional<Described> described(FbConnection &db, qint64 transaction);

// Commits or rolls back a transaction in limbo through the connection. `reconnected`: whether the
// connection took the transaction up (it was in limbo there); `problem`: why the engine refused,
// empty when it did not.
struct LimboEnd {
    bool reconnected = false;
    QString problem;
};
LimboEnd endInLimbo(FbConnection &db, qint64 transaction, bool commit);

// The transactions a database holds "in limbo": parts of transactions over several databases
// whose commit was cut short between its two phases (the process died once they were prepared and
// before every database committed its own). Their rows cannot be read until each is committed or
// rolled back. One look at the database's transaction inventory, cheap when none is there. Throws
// DbError when the database cannot be asked.
QList<qint64> limboTransactions(FbConnection &connection);

// A database that still holds transactions in limbo once they were settled, and why.
struct UnsettledCommit {
    FbConnection *database = nullptr;
    QString why;
};

// Settles every transaction in limbo in the databases of this computer among those given (all
// the program's, since the parts of one commit are in two of them), wherever they were moved
// since: each part is committed when its commit had begun, when the other database committed its
// own or when both only prepared theirs, and rolled back when the other rolled its own back or
// never prepared it, so that both keep the whole commit or none of it. The other database is
// found among those given by the file the description of the transaction names (by its name when
// it was moved). Afterwards both are asked again; what is left is returned, with a database on a
// server, whose transactions only its administrator settles (gfix -two_phase). Throws DbError
// when a database cannot be asked.
std::vector<UnsettledCommit> settleInterruptedCommits(const QList<FbConnection *> &databases);

} // namespace repquib
