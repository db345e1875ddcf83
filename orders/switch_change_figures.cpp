#include "orders/switch_change_figures.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/order_figures_store.h"
#include "orders/order_recalculation.h"
#include "orders/posted_figures.h"

#include <utility>
#include <vector>

namespace repquib {

namespace {

bool pricesChange(const ManufacturerFlags &before, const ManufacturerFlags &after)
{
    return before.cascadeOnItems() != after.cascadeOnItems()
        || before.valuedAtTypedPrices() != after.valuedAtTypedPrices();
}

} // namespace

bool switchesChangeFigures(const ManufacturerFlags &before, const ManufacturerFlags &after)
{
    return pricesChange(before, after) || before.fourDecimalValues() != after.fourDecimalValues();
}

int storeFiguresForSwitches(TDMTab &dm, int manufacturer, const ManufacturerFlags &before,
                            const ManufacturerFlags &after)
{
    if (!switchesChangeFigures(before, after))
        return 0;
    FbConnection &main = dm.DalmorQuib;
    // Each order with its discount in value, which its calculation takes off.
    std::vector<std::pair<int, double>> orders;
    Statement select(main, QStringLiteral("select c.PEDIDO, c.VALDESDIG from CAPPED c where c.CODIGOFORNECEDOR = ? "
                                          "and (coalesce(c.VALORPEDIDO, 0) <> 0 or coalesce(c.QTDTOTAL, 0) <> 0) "
                                          "and not %1 order by c.PEDIDO")
                                .arg(hasPostingCondition(QStringLiteral("c"))));
    select.exec({manufacturer});
    while (select.next())
        orders.emplace_back(select.value(0).toInt(), select.number(1));
    select.close();
    if (pricesChange(before, after)) {
        OrderRecalculation calculation(dm);
        const OrderCalculationSwitches switches = calculationSwitches(after.text());
        for (const auto &[pedido, valueDiscount] : orders)
            calculation.recalculateWithin({pedido, switches, valueDiscount});
    } else {
        for (const auto &order : orders)
            storeOrderFigures(main, order.first, after);
    }
    return static_cast<int>(orders.size());
}

} // namespace repquib
