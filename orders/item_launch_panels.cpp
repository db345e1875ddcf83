/*
 * Keeps one program-wide maker in a function-local static, built empty on first use; setting
 * another replaces it.
 */
#include "orders/item_launch_panels.h"

namespace repquib {

namespace {

ItemLaunchPanelsMaker &maker()
{
    static ItemLaunchPanelsMaker registered;
    return registered;
}

} // namespace

void setItemLaunchPanelsMaker(ItemLaunchPanelsMaker made)
{
    maker() = std::move(made);
}

const ItemLaunchPanelsMaker &itemLaunchPanelsMaker()
{
    return maker();
}

} // namespace repquib
