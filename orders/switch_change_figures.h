#pragma once

namespace repquib {

class ManufacturerFlags;
class TDMTab;

// A manufacturer's orders keep the figures its switches give them. Two switches change them:
// - the decimals the line totals print with (position 11): each order stores its figures again;
// - whether the order's cascade lowers the items' prices ("S" at position 15) or the order is
//   valued at its typed prices with their taxes ("1" there): the items' net prices were worked
//   out under the other setting, so each order is calculated again, its items rewritten, as the
//   order window's calculation does.
// Only the manufacturer's orders without a posting change; an order awaiting its calculation
// (value and pieces 0) waits for it.

// Whether going from one switch string to the other changes the figures of stored orders.
bool switchesChangeFigures(const ManufacturerFlags &before, const ManufacturerFlags &after);

// Stores the figures of the manufacturer's orders again by the switches `after`, when they
// change them. Runs inside the transaction the caller holds on the main database, the one that
// writes the switches too. Returns how many orders were stored again. Throws DbError.
int storeFiguresForSwitches(TDMTab &dm, int manufacturer, const ManufacturerFlags &before,
                            const ManufacturerFlags &after);

} // namespace repquib
