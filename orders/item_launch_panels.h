#pragma once

#include "orders/launch_order.h"
#include "orders/product_data.h"

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace repquib {

class TDMTab;

// The item screen's panels that launch many items at once: the best sellers
// ("MAIS VENDIDOS") and the import from a client's spreadsheet ("DO EXCEL").
// They belong to a library built on top of this one, so the program hands the
// order window a maker of them; without one the buttons say that the function
// is not available.
class ItemLaunchPanels {
public:
    // What the panels tell the order window.
    struct Events {
        std::function<void()> imported;                 // items were saved into the order
        std::function<void(const ProductRow &)> handed; // a best seller that needs sizes or colours
        // "CANCELA": the product code is the window's again, emptied after the spreadsheet's.
        std::function<void(bool emptyCode)> cancelled;
    };

    virtual ~ItemLaunchPanels() = default;
    virtual void openBestSellers(const OrderContext &order) = 0;
    virtual void openSpreadsheet(const OrderContext &order) = 0;
    // The next best seller marked for import, once the one handed over was saved;
    // it counts as imported from then on. Empty when none is left.
    virtual std::optional<ProductRow> nextBestSeller() = 0;
};

// Builds the panels over the item screen `screen` of an order window.
using ItemLaunchPanelsMaker =
    std::function<std::unique_ptr<ItemLaunchPanels>(TDMTab &dm, QWidget *screen, ItemLaunchPanels::Events events)>;
void setItemLaunchPanelsMaker(ItemLaunchPanelsMaker maker);
const ItemLaunchPanelsMaker &itemLaunchPanelsMaker();

} // namespace repquib
