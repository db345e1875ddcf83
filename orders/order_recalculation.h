#pragma once

#include "orders/cascade_rule.h"
#include "orders/order_working_out.h"

#include <QString>

#include <optional>

namespace repquib {

class FbConnection;
class TDMTab;

// The switches of the order's manufacturer (its ManufacturerFlags string) that the
// calculation follows.
OrderCalculationSwitches calculationSwitches(const QString &parEmp);

struct RecalculationInput {
    int pedido = 0;
    OrderCalculationSwitches switches;
    // "Desc.em valor" of the whole order as the order window holds it; the header's when none is
    // given.
    std::optional<double> orderValueDiscount;
    // The items keep their sizes as they came, an empty one empty (an order received from
    // elsewhere); otherwise an empty size is stored as 0.
    bool sizesAsStored = false;

    // The order calculated by those switches with what its header holds: its discount in value as
    // stored, an empty size stored as 0.
    static RecalculationInput ofOrder(int pedido, const OrderCalculationSwitches &switches)
    {
        return {.pedido = pedido, .switches = switches, .orderValueDiscount = std::nullopt, .sizesAsStored = false};
    }
};

// The full calculation of an order of the main database given (another office's, reached over
// TCP, as well as this computer's): every item rewritten, the totals stored, inside the
// transaction the caller holds there; an order with a posting keeps its items and the figures it
// was posted with. Throws DbError.
OrderTotals recalculateOrderWithin(FbConnection &main, const RecalculationInput &input);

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
