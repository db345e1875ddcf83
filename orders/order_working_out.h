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
// The same figures without the discount texts (the lines' and the order's left empty), for a
// search that weighs many typings of one order.
WorkedOutOrder workOutOrderFigures(const TypedOrder &order, const OrderCalculationSwitches &switches);

// The working-out of an order whose lines' figures (workOutLineFigures) were worked out under
// the switches already, with the order's discount in value as stored.
WorkedOutOrder workOutOrderWithLines(const TypedOrder &order, std::vector<RecalculatedItem> lineFigures,
                                     const OrderCalculationSwitches &switches);

// The two halves of that working-out, for a search that weighs the decimals of the line totals,
// which change no line: the lines without their discount texts, and the totals (without the
// cascade text) those lines give under switches that differ from theirs in the decimals alone.
std::vector<RecalculatedItem> workOutLineFigures(const TypedOrder &order, const OrderCalculationSwitches &switches);
OrderTotals workOutTotals(const TypedOrder &order, const std::vector<RecalculatedItem> &lines,
                          const OrderCalculationSwitches &switches, double orderValueDiscount);

} // namespace repquib
