#pragma once

#include "orders/order_figures.h"

namespace repquib {

class FbConnection;
class ManufacturerFlags;

// The totals an order keeps in its header are its figures: its value, discount and taxes as
// the order window shows them and its printouts print them, to the cent, so that the lists,
// the summary sheet, the charts, the packages and the commissions that read them from there
// carry the same. Writes them into VALORPEDIDO, TOTDES, TOTIPI and TOTSUBTRI, worked out
// from the order's rows as they stand (the stored totals standing in for an order without
// lines), inside whatever transaction is open on the main database; an order with a posting
// keeps the ones it was posted with, one received without what was typed the sender's
// (orders/sender_figures.h), and is not written. Returns them. Throws DbError.
OrderFigures storeOrderFigures(FbConnection &main, int pedido, const ManufacturerFlags &flags);

} // namespace repquib
