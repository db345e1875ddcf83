#pragma once

#include "exchange/remote_update/update_import.h"

#include <QStringList>

namespace repquib {

class FbConnection;
class TDMTab;
struct ReceivedUpdate;

// Deletes one order with everything the reception stores with it: its items with their
// discounts, its discounts and its header (and with the header its mark of an order received
// from the central office), and the record of its moves from one client code to another.
// Other tables that name the order are left alone.
void ExcluiPedidoExistente(FbConnection &db, int pedido);

// What the store did.
struct ReceivedUpdateStore {
    bool declined = false; // the user would not let clients move: nothing was written
    QStringList dropped;   // received orders left out, a local unsent order kept in their place
    QStringList moved;     // the clients of this computer moved off codes the file replaces
    QList<int> retyped; // orders typed anew from the sender's figures: their rows lacked what was typed
    QString refusal;       // why the store must not be kept: an unsent order would be left without
                           // its client; empty when it may
};

// Stores a received update in the main database, inside the transaction the caller holds. The
// clients replace the local client of the same code and the first other one of the same valid
// CNPJ or CPF. The local orders of the file's period, and the local orders of the numbers the
// file carries, inside the period or not, are deleted, and the received orders stored under the
// central office's numbers, with their items and discounts, marked as received from it.
//
// Local orders not sent to the central office yet are never deleted or replaced unasked: the
// user is asked, all at once and then one by one, and each is kept unless the answer is Yes; a
// received order whose number is a kept order is left out, and so noted ("linha 25 (registro
// 006): ..."). A local order the file carries with the same rows is the central office's own
// (received before such orders were marked): it is replaced without a question. Nothing of a
// local client the file overwrites or deletes ends on another person's client or on none,
// whatever its orders: where the file brings its person under another code, it goes to that
// code; where the file gives its code to another person, the client moves to a free code. A
// client moves whole: its orders taken here, sent or not, and its rows in the tables keyed by its
// code go with it. The user is asked once, with what would move; without a Yes nothing is
// written. Last, every
// unsent order that had a client must still have one: otherwise the refusal says which did not,
// and the caller keeps nothing of the store. Throws DbError.
ReceivedUpdateStore storeReceivedUpdate(TDMTab &dm, const ReceivedUpdate &update, const UpdateProgress &progress,
                                        const UpdateQuestion &confirm);

} // namespace repquib
