#pragma once

#include "exchange/remote_update/update_import.h"

#include <QStringList>

namespace repquib {

class FbConnection;
class TDMTab;
struct ReceivedUpdate;

// Deletes one order with everything the reception stores with it: its items with their
// discounts, its discounts and its header (and with the header its mark of an order received
// from the central office). Other tables that name the order are left alone.
void ExcluiPedidoExistente(FbConnection &db, int pedido);

// Stores a received update in the main database, inside the transaction the caller holds. The
// clients replace the local client of the same code and the first other one of the same valid
// CNPJ or CPF. The local orders of the file's period, and the local orders of the numbers the
// file carries, inside the period or not, are deleted, and the received orders stored under the
// central office's numbers, with their items and discounts, marked as received from it.
//
// Local orders not sent to the central office yet are never deleted or replaced unasked: the
// user is asked once, with their numbers, and they are kept unless the answer is Yes; a received
// order whose number is a kept order is left out, and so noted ("linha 25 (registro 006): ...").
// Returns the notes. Throws DbError.
QStringList storeReceivedUpdate(TDMTab &dm, const ReceivedUpdate &update, const UpdateProgress &progress,
                                const UpdateQuestion &confirm);

} // namespace repquib
