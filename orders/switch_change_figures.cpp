#include "orders/switch_change_figures.h"

#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/order_figures_store.h"
#include "orders/posted_figures.h"

#include <vector>

namespace repquib {

int storeFiguresForSwitches(FbConnection &main, int manufacturer, const ManufacturerFlags &before,
                            const ManufacturerFlags &after)
{
    if (before.fourDecimalValues() == after.fourDecimalValues())
        return 0;
    std::vector<int> orders;
    Statement select(main, QStringLiteral("select c.PEDIDO from CAPPED c where c.CODIGOFORNECEDOR = ? "
                                          "and (coalesce(c.VALORPEDIDO, 0) <> 0 or coalesce(c.QTDTOTAL, 0) <> 0) "
                                          "and not %1 order by c.PEDIDO")
                                .arg(hasPostingCondition(QStringLiteral("c"))));
    select.exec({manufacturer});
    while (select.next())
        orders.push_back(select.value(0).toInt());
    select.close();
    for (const int pedido : orders)
        storeOrderFigures(main, pedido, after);
    return static_cast<int>(orders.size());
}

} // namespace repquib
