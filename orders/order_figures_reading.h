#pragma once

#include "orders/order_figures.h"

namespace repquib {

class FbConnection;
class ManufacturerFlags;

// The figures of a stored order: its item lines in item order, its cascade, taxes, discount
// in value and stored total from the main database, its switches from its manufacturer's
// string; an order with a posting keeps the value, discount and taxes it was posted with
// (orders/posted_figures.h), and its lines are read by the switches it was posted under where it
// keeps them (orders/posted_switches.h). Throws DbError.
OrderFigures readOrderFigures(FbConnection &main, int pedido, const ManufacturerFlags &flags);

// The same as its rows give them by the switches given, whether it has a posting or not.
OrderFigures workOutOrderFigures(FbConnection &main, int pedido, const ManufacturerFlags &flags);

} // namespace repquib
