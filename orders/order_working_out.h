#pragma once

#include "orders/cascade_rule.h"

#include <QString>

#include <vector>

namespace repquib {

struct TypedOrder;

// The order's totals as its figures give them (orders/order_figures.h): the value, discount
// and taxes to the cent, as the order window shows them and every printout prints them.
struct OrderTotals {
    double valorPedido = 0;
    double totIpi = 0;
    double totSubTri = 0;
    double totDes = 0;
    double qtdTotal = 0;
    QString desMul; // the order cascade, "10% 5% "
};

// An order worked out: each item's line (pieces, unit price, line total, discount text) in item
// order, and the totals its header keeps.
struct WorkedOutOrder {
    std::vector<RecalculatedItem> lines;
    OrderTotals totals;
};

// The one working-out of an order's figures from what was typed, as "Calculo do pedido" does it:
// each item from its typed price, discount percentage, own cascade, the order's cascade, its
// discount in value per unit and its tax rates, counted with the sum of its sizes (or its pieces,
// when it has none or a load set them); the order's cascade and its discount in value
// (`orderValueDiscount`, the header's unless the order window holds another) taken to the cent
// from the lines as they print; the taxes on top. Nothing is read from figures stored earlier.
WorkedOutOrder workOutOrder(const TypedOrder &order, const OrderCalculationSwitches &switches,
                            double orderValueDiscount);
// The same with the order's discount in value as stored.
WorkedOutOrder workOutOrder(const TypedOrder &order, const OrderCalculationSwitches &switches);

} // namespace repquib
