#pragma once

#include "orders/cascade_rule.h"
#include "orders/order_figures.h"

#include <vector>

namespace repquib {

struct ServerItem;

// A phone order as this system keeps it. The phone prices each item at its unit price (VALUNI)
// and takes the item's discount off its line in value (DESVAL: the line is its pieces at their
// price less that); the order is worth what its lines are, or that less a discount of its own
// (the order's DESVAL). Here each item goes into the order window's arithmetic: its unit price as
// the typed one, its discount as a discount in value per piece, its IPI rate (the IPI on top, on
// the unit price, as on every item here), no ST (the phone sends none) and no discount percentage
// (the phone's DESPER is the share its discount in value makes, already in it). It is priced as
// the order's calculation prices it by the switches of the order's manufacturer, and the order's
// own discount is its discount in value. A price or a discount per piece that four decimals do not
// hold keeps the price above and the discount below, and the order's discount in value takes the
// rest, with what the lines' rounding to the cent left: the order is worth what was agreed.
struct KeptPhoneOrder {
    std::vector<StoredItemValues> items; // per item: what its row keeps
    std::vector<RecalculatedItem> lines; // per item: as the calculation prices it
    double ownDiscount = 0;              // VALDESDIG: the order's own, and what the items' could not hold
    OrderFigures figures;                // what the order keeps, shows and prints
};

// The items are those the reception takes: each with pieces, a price and a discount not below 0.
// agreedValue is what the order is worth without taxes (the phone's VALTOT); it is kept to the cent
// unless the lines' rounding left it above that, which the caller compares.
KeptPhoneOrder keptPhoneOrder(const std::vector<ServerItem> &items, double ownDiscount, double agreedValue,
                              const OrderCalculationSwitches &switches);

} // namespace repquib
