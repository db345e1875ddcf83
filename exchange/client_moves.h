#pragma once

#include "exchange/held_client_places.h"
#include "registrations/client_codes.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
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

// What storing an update's clients does to the clients table: the local clients it deletes and
// the codes of the update's clients whose rows stay (a client the update carries twice, under
// two codes, may stay under the second only).
struct ClientStoreEffect {
    QSet<int> removed;
    QSet<int> surviving;
};

// What an update brings, as the moves of this computer's clients need it.
struct IncomingUpdate {
    std::vector<IncomingClient> clients; // in the update's order
    QSet<int> codesOfOrders;             // the client codes its orders name
    QSet<int> ordersGoing;               // the local orders it deletes or replaces
    // This computer's orders sent from here that the update brings back as the central office's
    // copies: the local order's number, and the code of the client its copy comes on. A client of
    // this computer's own without a CPF or CNPJ is the central office's client of that code by them.
    QHash<int, int> ownOrdersBack;
    // What the store does to the clients table. Without one, the store is taken to replace the
    // whole table but for the local clients the update brings neither as themselves nor by their
    // code, which the caller keeps (keptWithoutMove), and every client brought stays.
    std::optional<ClientStoreEffect> effect;
};

// A client of this computer that an update would overwrite or delete, and where it goes so that
// nothing of it (its orders taken here, sent or not, and its rows in every table keyed by its
// code) ends on another person's client or on no client.
struct ClientMove {
    enum class Kind {
        ToSamePerson, // the update brings the same person (same valid CNPJ or CPF) under `to`
        ToFreeCode,   // the update gives its code to another person: the client moves to `to`
    };
    int from = 0;
    QString name;
    QList<int> orders; // its orders taken here that the update leaves, in number order
    Kind kind = Kind::ToSamePerson;
    int to = 0;
    // The rows moving have no client (left under the code by a deletion): a registration "(SEM
    // CADASTRO)" is made for them at `to`.
    bool clientless = false;
    // The update's client of the code `from` moves off (another person), by name, when it brings one.
    QString taker = {};
    // The update's client at `to` is this computer's own client without a CPF or CNPJ, known by
    // its orders sent from here that come back on it (the central office registered it from a
    // package under a code of its own).
    bool byOwnOrders = false;
    // The store leaves the row at `from` (the update brings no client there): it goes with the move.
    bool leavesItsRow = false;
};

// Whose rows of the master-data database keyed by a client are: this computer's own, which
// move with their client, or the central office's (its copy of that database), which stay.
enum class MasterDataClientRows { Own, Central };

// The moves an update needs, found before anything is written: every local client whose row the
// store deletes and that has anything to take along (an order taken here, sent or not, that the
// update leaves, or a row in a table keyed by its code), and every client of this computer's own
// (registered here, on any road that makes a new client) whose code the update gives to another
// person, whose registration is its own too. One the update brings as the same person under
// another code moves there; one whose code the update gives to another person moves, with its
// registration, to a free code; a client of the central office with nothing but its row is
// replaced by the update's. The same person is a client of the same valid CNPJ or CPF among the
// update's clients that stay; without a valid number on this computer's side, a client the central
// office sent is also the update's client of its code (renamed or not; of the same name when that
// one has a valid number, or when a pull kept it though the server lacked it; of the very same name,
// not one alike through the code page, when the database held it before it marked the clients made
// here, which else stays beside, moved to a free code with its registration), while a client of
// this computer's own is another person than the update's client of its code unless that one is
// it by its number or, without a valid number here, is the one client the update brings its orders
// sent from here back on (ownOrdersBack: the central office registered it from their package under
// a code of its own). A name, alike or alike through the code page, makes no two clients one. A
// local client that the update brings back as itself needs no move. Free codes follow the highest code that a client, a row keyed by a
// client (in either database) or the update holds, so that no row of another waits there. Only
// reads. Throws DbError.
std::vector<ClientMove> planClientMoves(FbConnection &main, FbConnection &masterData, MasterDataClientRows masterDataRows,
                                        const IncomingUpdate &update);

// The client codes the update's orders name (codesOfOrders) whose client this computer does not
// hold as the update's client of that code: the update brings no client of the code (the central
// office deleted it and kept its orders), and here the code is free, or held by a client of this
// computer's own (registered here: another person than whoever the central office had there), or
// by one the update brings as itself under another code (its valid CNPJ or CPF). An order of such
// a code has no client here: stored, it would stand on another person or on none. A client the
// central office sent (an earlier update's or pull's) is still its client of that code. Only
// reads. Throws DbError.
QSet<int> codesWithoutTheirClient(FbConnection &main, const IncomingUpdate &update);

// The client codes the update's orders name whose client the update does not bring while this
// computer holds there a client the central office sent (codesWithoutTheirClient leaves them to
// it): the central office may have deleted that client and given its code to another person
// since, so an order of such a code is that client's only when it is known here on that client
// (this computer's copy of it stands there); any other is passed over. Only reads. Throws DbError.
QSet<int> codesHeldWithoutTheUpdate(FbConnection &main, const IncomingUpdate &update);

// The local clients carrying those orders that the update brings neither as themselves nor by
// their code: an update that empties the client table must keep them, or their orders would
// point to no client. Throws DbError.
QList<int> keptWithoutMove(FbConnection &main, const IncomingUpdate &update, const QList<int> &unsentOrders);

// What the moves tell of the update's clients' held texts.
HeldClientPlaces heldClientPlaces(const std::vector<ClientMove> &moves);

// The question asked once before the moves; only Yes lets the update go on.
QString clientMovesQuestion(const std::vector<ClientMove> &moves);
// What the closing notice says of the moves, one line each.
QStringList clientMovesNotes(const std::vector<ClientMove> &moves);
// "A ATUALIZAÇÃO NÃO FOI FEITA ..." after a No to that question.
QString clientMovesDeclinedMessage();
// "(SEM CADASTRO)": the name of the registration made for rows no client holds.
QString clientlessRegistrationName();

// Makes the moves inside the transaction the caller holds. A client moving to a free code is
// copied there whole, with every row of every table keyed by its code, and is this computer's own
// there; rows of no client get a registration "(SEM CADASTRO)" at theirs; one moving to the same
// person under another code gives that code its orders and merges its rows into that client's
// (a row whose key the target holds already goes). Either way every order taken here of the
// client (sent or not) and what was posted on them follow it, nothing stays on the old code, and
// the orders received from the central office, which name the central office's clients, stay as
// they are. Moves that take each other's codes (one client's code given to the person of
// another) land each on its own target. The rows of the master-data database are moved too when
// it is given (the caller's transaction then spans both databases): it is not when it is the
// central office's copy, whose rows are of the central office's clients. Throws DbError.
void applyClientMoves(FbConnection &main, const std::vector<ClientMove> &moves, FbConnection *masterData = nullptr);

} // namespace repquib
