#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace repquib {

class FbConnection;

// A client an update brings from the central office (an update file's, the server's): its code,
// its CNPJ or CPF and its name.
struct IncomingClient {
    int codigo = 0;
    QString taxNumber;
    QString name;
};

// A client of this computer with unsent orders that an update would overwrite or delete, and
// where its orders go so that none ends on another person's client or on no client.
struct ClientMove {
    enum class Kind {
        ToSamePerson, // the update brings the same person (same valid CNPJ or CPF) under `to`
        ToFreeCode,   // the update gives its code to another person: the client moves to `to`
    };
    int from = 0;
    QString name;
    QList<int> orders; // its unsent orders that the update leaves, in number order
    Kind kind = Kind::ToSamePerson;
    int to = 0;
};

// The moves an update needs, found before anything is written: the local clients carrying the
// unsent orders given (those the update leaves in place) whose row the update overwrites or
// deletes. The same person is a client of the same valid CNPJ or CPF or, without one, of the same
// code and name; a local client that the update brings back as itself needs no move, nor does one
// the update brings neither as itself nor by its code (the caller keeps it where it would
// otherwise delete it: see keptWithoutMove). Free codes follow the highest code held here or
// brought. Only reads. Throws DbError.
std::vector<ClientMove> planClientMoves(FbConnection &main, const std::vector<IncomingClient> &incoming,
                                        const QList<int> &unsentOrders);

// The local clients carrying those orders that the update brings neither as themselves nor by
// their code: an update that empties the client table must keep them, or their orders would
// point to no client. Throws DbError.
QList<int> keptWithoutMove(FbConnection &main, const std::vector<IncomingClient> &incoming,
                           const QList<int> &unsentOrders);

// The question asked once before the moves; only Yes lets the update go on.
QString clientMovesQuestion(const std::vector<ClientMove> &moves);
// What the closing notice says of the moves, one line each.
QStringList clientMovesNotes(const std::vector<ClientMove> &moves);
// "A ATUALIZAÇÃO NÃO FOI FEITA ..." after a No to that question.
QString clientMovesDeclinedMessage();

// Makes the moves inside the transaction the caller holds: a client moving to a free code is
// copied there whole; then its orders name their new client. Throws DbError.
void applyClientMoves(FbConnection &main, const std::vector<ClientMove> &moves);

} // namespace repquib
