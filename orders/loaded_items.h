#pragma once

#include <QSet>

namespace repquib {

class FbConnection;

// A load carries pieces, not sizes: the effectuation of a load gives each item of its orders the
// quantity loaded (QTDTOTAL) and leaves the sizes as the client ordered them. Such an item keeps
// the quantity loaded wherever the order is counted again (the order's calculation, the item
// list), though its sizes add up to another, until its sizes are typed again.

// The items (ITEM) of the order that an effectuated load carried. Throws DbError.
QSet<int> loadedItems(FbConnection &main, int pedido);

} // namespace repquib
