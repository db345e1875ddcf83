#pragma once

namespace repquib {

class FbConnection;
class ManufacturerFlags;

// A manufacturer's orders keep the figures its switches give them. When the decimals its
// line totals print with change (position 11 of its switch string), each of its orders
// without a posting stores its figures again by the new switches, so that what is stored,
// what the order window shows and what the printouts print stay one figure. An order
// awaiting its calculation (value and pieces 0) waits for it. Runs inside the transaction the
// caller holds on the main database, the one that writes the switches too. Returns how many
// orders were stored again. Throws DbError.
int storeFiguresForSwitches(FbConnection &main, int manufacturer, const ManufacturerFlags &before,
                            const ManufacturerFlags &after);

} // namespace repquib
