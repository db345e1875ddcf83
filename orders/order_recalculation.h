#pragma once

#include "orders/cascade_rule.h"

#include <QString>

namespace repquib {

class TDMTab;

// The switches of the order's manufacturer (its ManufacturerFlags string) that the
// calculation follows.
OrderCalculationSwitches calculationSwitches(const QString &parEmp);

struct RecalculationInput {
    int pedido = 0;
    OrderCalculationSwitches switches;
    double orderValueDiscount = 0; // "Desc.em valor" of the whole order
    // The order was read as one without a posting in the caller's transaction: its posting is
    // not looked for again.
    bool knownUnposted = false;
    // An item without a discount in value per unit (VALDES empty or 0: the packages and copies
    // do not carry it) takes as one what lies between the unit price these switches give it and the one
    // stored, and is stored with it: for the switches the stored prices were worked out under.
    // A stored price above what was typed takes one below 0, and unitPricesAsStored is false.
    bool valueDiscountsFromStoredPrices = false;
    // The items keep their sizes as they came, an empty one empty (an order received from
    // elsewhere); otherwise an empty size is stored as 0.
    bool sizesAsStored = false;
};

// The order's totals as its figures give them (orders/order_figures): the value, discount
// and taxes to the cent, as the order window shows them and every printout prints them.
struct OrderTotals {
    double valorPedido = 0;
    double totIpi = 0;
    double totSubTri = 0;
    double totDes = 0;
    double qtdTotal = 0;
    QString desMul; // the order cascade, "10% 5% "
    // Every item's unit price as it stood before the calculation is the one the calculation
    // gives it (within what a price sent as a single-precision number can lose).
    bool unitPricesAsStored = true;
};

// Recomputes an order from its stored items and its two cascades.
class OrderRecalculation {
public:
    explicit OrderRecalculation(TDMTab &dm);

    // The running total shown after an item is saved: computes, writes nothing.
    OrderTotals runningTotal(const RecalculationInput &input);

    // The full calculation: rewrites every item's quantity, prices, discount text
    // and sizes and stores the order totals in CAPPED, in one transaction. An order with a
    // posting keeps its items and the figures it was posted with.
    OrderTotals recalculate(const RecalculationInput &input);
    // The same writes inside the transaction the caller holds on the main database,
    // which commits them together with its own.
    OrderTotals recalculateWithin(const RecalculationInput &input);

    // "Calculo do pedido": the full calculation, then the order's XML copy with
    // the remark as the window shows it. The totals stay stored when the copy
    // fails; the copy's error (OrderXmlCopyError) is passed on.
    OrderTotals calculate(const RecalculationInput &input, const QString &remark);
    OrderTotals calculate(const RecalculationInput &input, const QString &remark, const QString &copyFolder);

private:
    enum class Writes { None, OwnTransaction, CallersTransaction };
    OrderTotals run(const RecalculationInput &input, Writes writes);

    TDMTab &m_dm;
};

} // namespace repquib
