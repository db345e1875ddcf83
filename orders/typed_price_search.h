#pragma once

#include "orders/cascade_rule.h"

#include <vector>

namespace repquib {

// The unit price a typed price gives an item under the setting, without a discount in value.
double unitPriceOf(StoredItemValues item, double typedPrice, const std::vector<double> &itemCascade,
                   const std::vector<double> &orderCascade, const OrderCalculationSwitches &setting);

// The least typed price of four decimals from which an item's own discounts, the order's cascade
// where the setting puts it on the items, and its taxes where the setting counts them in its unit
// price, reach a unit price; what it passes it by is the item's discount in value per unit.
//
// An order's items often share all the search weighs (the same price and discounts in several
// colours): each search is made once per setting and its answer handed to every item alike.
class TypedPriceSearch {
public:
    explicit TypedPriceSearch(const OrderCalculationSwitches &setting) : m_setting(setting) {}

    // Sets the item's typed price and discount in value per unit so; false, leaving it as it was,
    // when no typed price reaches the unit price (its discounts take it all).
    bool type(StoredItemValues &item, double unitPrice, const std::vector<double> &itemCascade,
              const std::vector<double> &orderCascade);

private:
    struct Search {
        StoredItemValues item; // as searched, its typed price and discount in value left at 0
        double unitPrice = 0;
        std::vector<double> itemCascade;
        std::vector<double> orderCascade;
        bool reached = false;
        double typedPrice = 0;
        double valueDiscountPerUnit = 0;
    };
    const Search *made(const StoredItemValues &item, double unitPrice, const std::vector<double> &itemCascade,
                       const std::vector<double> &orderCascade) const;

    OrderCalculationSwitches m_setting;
    std::vector<Search> m_made;
};

} // namespace repquib
