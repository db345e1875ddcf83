#pragma once

namespace repquib {
class TDMTab;
}

namespace repquib::testing {

// The order window's calculation of an order ("Calculo do pedido"), by its manufacturer's
// switches on that computer, as an order is calculated before it is sent; an order whose delivery
// a test filled in is calculated as it was before that was posted.
void calculateAsMade(TDMTab &dm, int pedido);

// An order as the program leaves it when it ends (a shut-down, a crash, a power cut) between an
// item's save and the order's calculation: 10 % typed on the order's own cascade, then 3 pieces of
// "BOTA-50" at 50,00 saved by the item screen's save (without the product check), the order's
// value and pieces at 0 as that save leaves them. Calculated, the item adds 150,00 less 10 %.
void saveItemThenEndBeforeTheCalculation(TDMTab &dm, int pedido, int manufacturer);

} // namespace repquib::testing
