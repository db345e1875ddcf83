#pragma once

#include "data/option_flags.h"

#include <QHash>

namespace repquib {

class FbConnection;
class TDMTab;
struct KeptAsSent;

// A manufacturer's orders keep the figures its switches give them. Two switches change them: the
// decimals the line totals print with (position 11), and whether the order's cascade lowers the
// items' prices ("S" at position 15) or the order is valued at its typed prices with their taxes
// ("1" there). Each order is then worked out again from what was typed, its items rewritten, as
// the order window's calculation does (orders/order_working_out.h); one awaiting its calculation
// (value and pieces 0) is calculated with them and takes its stock as that calculation does, unless
// another running program holds it (orders/order_in_use.h): its user's calculation, by the
// switches in place then, comes next. Only the manufacturer's orders without a posting
// change; one without items (typed with its total only) keeps its total. An order with a posting
// keeps the switches it was stored under (orders/posted_switches.h).

// Whether going from one switch string to the other changes the figures of stored orders.
bool switchesChangeFigures(const ManufacturerFlags &before, const ManufacturerFlags &after);

// The switch string of a manufacturer as stored in the master data; all switches off when it has
// none (nothing is added). Throws DbError.
ManufacturerFlags switchesInPlace(FbConnection &masterData, int manufacturer);

// The switches in place of each manufacturer, each read once: for the orders of one reception,
// which writes no switch.
class SwitchesInPlace {
public:
    explicit SwitchesInPlace(FbConnection &masterData) : m_masterData(masterData) {}
    const ManufacturerFlags &of(int manufacturer);

private:
    FbConnection &m_masterData;
    QHash<int, ManufacturerFlags> m_read;
};

// Stores the figures of the manufacturer's orders again by the switches `after`, when they
// change them. Runs inside the transaction the caller holds on both databases, the one that
// writes the switches too. Returns how many orders were stored again. Throws DbError.
int storeFiguresForSwitches(TDMTab &dm, int manufacturer, const ManufacturerFlags &before,
                            const ManufacturerFlags &after);

// Calculates every order of the manufacturer without a posting again by the switches `now`, from
// what its items hold as typed, as the order window's calculation does, whatever switches it was
// stored under (an order calculated by them already stays as it is). Runs inside the caller's
// transaction on both databases. Returns how many orders were calculated. Throws DbError.
int storeFiguresAgain(TDMTab &dm, int manufacturer, const ManufacturerFlags &now);

// What became of the figures of an order stored under other switches than this computer's.
enum class ReceivedFigures {
    NotStored,  // it has a posting, awaits its calculation or has no items: as it came
    Calculated, // by this computer's switches, from what was typed
    Retyped,    // what was typed did not give what the sender stored: typed anew so that it gives every
                // figure the sender stated, then calculated, or, where no typed data do, kept at them
                // (orders/sent_order_typing.h, orders/sender_figures.h)
};

// An order stored under other switches than this computer's (received from another computer,
// or brought back from a copy): what was typed is made whole from what the sender stored
// (orders/sent_order_typing.h), then it is calculated by this computer's switches, as the order
// window's calculation does, its items rewritten: what it keeps is what this computer shows and
// prints, and an order made under the same switches keeps its figures. An item a load set at the
// sender keeps the pieces loaded (orders/items_loaded_at_sender.h). One awaiting its calculation
// waits for it, and one with a posting keeps what was posted, its items' discounts in value per
// unit made whole where they did not come (orders/posted_value_discounts.h). Runs inside the
// caller's transaction on the main database. Throws DbError.
ReceivedFigures storeFiguresBySwitchesInPlace(TDMTab &dm, int pedido);
// The same with the switches read so far; `kept`, where given, takes the order's totals when it
// keeps its sender's figures.
ReceivedFigures storeFiguresBySwitchesInPlace(TDMTab &dm, int pedido, SwitchesInPlace &switches,
                                              KeptAsSent *kept = nullptr);

// An order whose posting was taken back, and that kept the switches it was posted under because
// its manufacturer's changed since, is stored again by the switches in place as that change would
// have stored it, and keeps them no more. Runs inside the caller's transaction on the main
// database. Returns whether it was stored again. Throws DbError.
bool storeFiguresOnceUnposted(TDMTab &dm, int pedido);

} // namespace repquib
