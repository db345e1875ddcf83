#pragma once

#include <QSet>
#include <QString>

namespace repquib {

class FbConnection;

// A load carries pieces, not sizes: the effectuation of a load gives each item of its orders the
// quantity loaded (QTDTOTAL) and leaves the sizes as the client ordered them. Such an item keeps
// the quantity loaded wherever the order is counted again (the order's calculation, the item
// list), though its sizes add up to another, until its sizes are typed again. So does an item of
// an order received from another computer that a load there set (orders/items_loaded_at_sender.h).

// The items (ITEM) of the order whose pieces a load set: one an effectuated load here carried, or
// one a load carried at the computer the order came from. Throws DbError.
QSet<int> loadedItems(FbConnection &main, int pedido);

// What an order's papers print under an item whose pieces a load set (`loaded`) and whose sizes
// ordered other pieces: "CARREGADO 8 DE 10", the pieces loaded and the pieces its sizes add up to,
// as quantities print (a fraction with its decimals, "7,5"). Empty for any other item: one no load
// set, one loaded as ordered, and one without sizes, whose paper holds no other count.
QString loadedShortMark(bool loaded, double pieces, double sizesSum);

} // namespace repquib
