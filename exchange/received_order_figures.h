#pragma once

#include "orders/sent_order_typing.h"
#include "orders/switch_change_figures.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace repquib {

class FbConnection;
class TDMTab;

// An order received from another computer was stored under the switches there. Stored here, it
// is calculated by this computer's switches from what was typed (orders/switch_change_figures.h),
// so that what it keeps, the lists show and the commission is reckoned on is what this computer
// shows and prints; an order made under the same switches keeps its figures, one with a posting
// keeps what was posted. One whose rows lack what was typed is typed anew from the figures it came
// with (ReceivedFigures::Retyped, orders/sent_order_typing.h), and the reception names it
// (receivedAsSentNotice). An item a load set at the sender keeps the pieces loaded, calculated or
// not (orders/items_loaded_at_sender.h). One sent before its calculation is calculated here. An
// open balance that was its value as received becomes its value as stored. Runs inside the
// caller's transaction on the main database. Throws DbError.
ReceivedFigures storeReceivedOrderFigures(TDMTab &dm, int pedido);
// The same with the switches read so far, for the orders of one reception; `kept`, where given,
// takes the order's totals when it keeps its sender's figures.
ReceivedFigures storeReceivedOrderFigures(TDMTab &dm, int pedido, SwitchesInPlace &switches,
                                          KeptAsSent *kept = nullptr);

// An order copied whole into this office's main database from another computer's (092 copies
// every column of its rows, all that was typed included): calculated by this office's switches
// from what was typed, as the order window's calculation does, its items rewritten, so that what
// it keeps is what this office shows and prints; one without items (typed with its total) keeps
// its total, one with a posting what was posted. An open balance that was its value as copied
// becomes its value as stored. Runs inside the caller's transaction on that main database (another
// office's reached over TCP as well as this computer's); `switches` reads that office's master
// data. Throws DbError.
void storeCopiedOrderFigures(FbConnection &main, int pedido, SwitchesInPlace &switches);

// The columns of an order's table that the reception works out by this computer's switches
// rather than take as sent (the header's value, discount and taxes; an item's unit price, line
// total and the discount in value per unit that did not travel): a comparison of a stored order
// with what is sent again leaves them aside. Empty for the other tables.
QStringList receivedFigureColumns(const QString &table);
// Those of them an order copied whole has worked out here (its discount in value per unit came
// with it, as typed).
QStringList copiedFigureColumns(const QString &table);

} // namespace repquib
