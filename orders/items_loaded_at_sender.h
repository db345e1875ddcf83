#pragma once

namespace repquib {

class FbConnection;

// An order that comes from another computer (a package, an update file, the central database,
// the application server, an XML copy) carries its items' pieces and sizes, but not the loads that
// set them: a load gives an item the pieces loaded and leaves its sizes as the client ordered them
// (orders/loaded_items.h), and nothing else leaves an item so once its order is calculated (the
// calculation gives an item the sum of its sizes; an item saved has its sizes' sum as its pieces).
// So an item that comes with pieces other than its sizes add up to was loaded at its sender: it
// is recorded here (IMPCARREM) and keeps those pieces, as an item an effectuated load here keeps
// them, so that the order is worked out here at what was loaded, as its sender works it out, and
// its papers say so.

// An item as it came.
struct ReceivedItemCount {
    double pieces = 0;    // QTDTOTAL; 0 also when the writer left it out
    double sizesSum = 0;  // T1 + ... + T15
    double lineTotal = 0; // PRECOTOTAL
};

// Whether the item, as it came, was loaded at its sender: it has sizes, and its pieces are others.
// No pieces at all say so only of a line worth nothing in an order whose pieces are its items'
// as they came (`orderCountsItsPieces`: the sender counted the item at none); a writer may
// leave an item's pieces out, and such an item counts its sizes. Amounts that may have travelled
// as single-precision numbers (about seven digits) count as what they stand for.
bool loadedAtSender(const ReceivedItemCount &item, bool orderCountsItsPieces);

// Whether an order's pieces (its header's QTDTOTAL), as they came, are the sum of its items'
// pieces as they came, and some.
bool countsItsItemsPieces(double orderPieces, double itemsPieces);

// Records the items of the order, as its rows hold them when it arrives, that a load set at its
// sender and are not recorded yet, inside whatever transaction is open on the main database. A
// record goes with its order: a copy received again comes in the place of the earlier one, header
// and all, and is recorded anew. Throws DbError.
void recordItemsLoadedAtSender(FbConnection &main, int pedido);

} // namespace repquib
