#pragma once

#include "data/option_flags.h"

#include <QHash>

namespace repquib {

class FbConnection;
class TDMTab;

// A manufacturer's orders keep the figures its switches give them. Two switches change them:
// - the decimals the line totals print with (position 11): each order stores its figures again;
// - whether the order's cascade lowers the items' prices ("S" at position 15) or the order is
//   valued at its typed prices with their taxes ("1" there): the items' net prices were worked
//   out under the other setting, so each order is calculated again, its items rewritten, as the
//   order window's calculation does.
// Only the manufacturer's orders without a posting change; an order awaiting its calculation
// (value and pieces 0) waits for it, one without items (typed with its total only) keeps it, and
// so does one that keeps the figures its sender stored (orders/sender_figures.h).
// An order with a posting keeps the switches it was stored under (orders/posted_switches.h).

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
// change them. Runs inside the transaction the caller holds on the main database, the one that
// writes the switches too. Returns how many orders were stored again. Throws DbError.
int storeFiguresForSwitches(TDMTab &dm, int manufacturer, const ManufacturerFlags &before,
                            const ManufacturerFlags &after);

// Calculates every order of the manufacturer without a posting again by the switches `now`, from
// what its items hold as typed, as the order window's calculation does, whatever switches it was
// stored under (an order calculated by them already stays as it is). Runs inside the caller's
// transaction on the main database. Returns how many orders were calculated. Throws DbError.
int storeFiguresAgain(TDMTab &dm, int manufacturer, const ManufacturerFlags &now);

// What became of the figures of an order stored under other switches than this computer's.
enum class ReceivedFigures {
    NotStored,  // it has a posting, awaits its calculation or has no items: as it came
    Calculated, // by this computer's switches, from what was typed
    KeptAsSent, // what was typed does not give what the sender stored: the sender's figures kept
};

// An order stored under other switches than this computer's (received from another computer,
// or brought back from a copy) is calculated by this computer's switches from what its items
// hold as typed (typed prices, discounts, the item and order cascades, the order's discount in
// value, a discount in value per unit its rows carry), as the order window's calculation does,
// when that gives the unit prices and the total the sender stored under one of the settings a
// sender may have: what it keeps is what this computer shows and prints, and an order made under
// the same switches keeps its figures. An item's discount in value per unit, which the packages
// and copies do not carry, is what lies between the unit price the sender's own settings give it
// and the one it came with; never one worked out under other switches. Where what was typed does
// not give them (a typed price that did not travel, a unit price above what was typed, a total
// its lines do not make), it keeps its header and items as the sender stored them and is marked
// so (orders/sender_figures.h), and shown and printed with them (KeptAsSent): the caller names
// the order. A mark from an earlier reception of the same order is forgotten first. One awaiting
// its calculation waits for it, and one with a posting keeps what was posted. Runs inside the
// caller's transaction on the main database. Throws DbError.
ReceivedFigures storeFiguresBySwitchesInPlace(TDMTab &dm, int pedido);
// The same with the switches read so far.
ReceivedFigures storeFiguresBySwitchesInPlace(TDMTab &dm, int pedido, SwitchesInPlace &switches);

// An order whose posting was taken back, and that kept the switches it was posted under because
// its manufacturer's changed since, is stored again by the switches in place as that change would
// have stored it, and keeps them no more. Runs inside the caller's transaction on the main
// database. Returns whether it was stored again. Throws DbError.
bool storeFiguresOnceUnposted(TDMTab &dm, int pedido);

} // namespace repquib
