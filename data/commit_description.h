#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <ibase.h>

namespace repquib {

// One database's part of a transaction over several databases: the database's file as its engine
// names it and the transaction's number there.
struct CommitPart {
    QString database;
    qint64 transaction = 0;
};

// The part of a transaction on its database, as the engine reports it. Throws DbError.
CommitPart commitPart(isc_tr_handle *transaction);

// The description every database of a transaction over several keeps while it holds its part
// prepared (RDB$TRANSACTIONS), in the engine's own layout, so that the engine's recovery reads it
// as well: this computer's name, then each part in the order in which they commit. The layout
// holds 255 bytes of each database's path: a longer one keeps its last 255, with the file's name.
QByteArray describeCommit(const QList<CommitPart> &parts);

// The parts a description names, in its order; none when it is not one.
QList<CommitPart> describedParts(const QByteArray &description);

} // namespace repquib
