#pragma once

#include "exchange/remote_update/update_import.h"

#include <QStringList>

namespace repquib {

class FbConnection;
class TDMTab;
struct ReceivedUpdate;

// Deletes one order with everything the reception stores with it: its items with their
// discounts, its discounts and its header (and with the header its marks of an order received
// from the central office), and the record of its moves from one client code to another; its
// stock movements go, each giving its quantity back to its product's stock. Other tables that
// name the order are left alone. Writes in the transaction the caller holds over both databases.
void ExcluiPedidoExistente(TDMTab &dm, int pedido);

// What the store did.
struct ReceivedUpdateStore {
    bool declined = false; // the user would not let clients move: nothing was written
    QStringList dropped;   // received orders left out, a local unsent order kept in their place
    QStringList placed;    // received orders stored under another number, and sent orders that stay
    QStringList unheld;    // received rows whose texts may have lost characters on the way, this
                           // computer holding no text they stand for (a new client, say)
    QStringList moved;     // the clients of this computer moved off codes the file replaces
    QList<int> retyped; // orders typed anew from the sender's figures: their rows lacked what was typed
    QList<KeptAsSent> keptAsSent; // of them, those kept at the sender's figures: no typed data gave them
    QString refusal;       // why the store must not be kept: an unsent order would be left without
                           // its client; empty when it may
};

// Stores a received update in the main database, inside the transaction the caller holds over
// the main and the master-data databases. The clients replace the local client of the same code
// and the first other one of the same valid CNPJ or CPF. Each received order replaces this
// computer's copy of it, and the central office's local orders of the file's period go; the
// received orders are stored with their items and discounts, marked as received from it, under
// the central office's numbers, or, where an order of this computer that stays holds that number,
// under another, so noted (ReceivedOrderPlaces, exchange/received_order_places.h). An order sent
// from here stays until its central copy comes; so noted when the period would have taken it.
//
// A text the file could not carry whole arrives with "?" in place of what it lacked: where this
// computer holds the text it stands for (the same client, order, item or discount; a product's
// code, description and unit in the catalogue), the held text is stored; a text with "?" that no
// held text explains is named in `unheld` (HeldClients, HeldOrders: held_rows.h). So an item
// keeps the discount in value per unit its copy here holds, which the file does not carry, where
// it is the same line as it left; any other takes the one its rows give (storeReceivedOrderFigures).
//
// Local orders not sent to the central office yet are never deleted or replaced unasked: the
// user is asked, all at once and then one by one, and each is kept unless the answer is Yes; a
// received order whose copy here is a kept order is left out, and so noted ("linha 25 (registro
// 006): ..."). So is, before anything is asked, a received order whose client this computer does
// not hold (the central office deleted it and kept its orders; codesWithoutTheirClient): it never
// stands on another person's client or on none, and its copy here stays as it is. A local order
// the file carries with the same rows is the central office's own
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
