#pragma once

namespace repquib {
class TDMTab;
}

namespace repquib::testing {

// The order window's calculation of an order ("Calculo do pedido"), by its manufacturer's
// switches on that computer, as an order is calculated before it is sent; an order whose delivery
// a test filled in is calculated as it was before that was posted.
void calculateAsMade(TDMTab &dm, int pedido);

} // namespace repquib::testing
