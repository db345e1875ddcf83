#include "orders/uncalculated_order_calculation.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/order_recalculation.h"
#include "orders/order_stock.h"
#include "orders/order_write.h"
#include "orders/posted_figures.h"
#include "orders/switch_change_figures.h"
#include "orders/uncalculated_order.h"

namespace repquib {

namespace {

QString uncalculatedUnposted()
{
    return QStringLiteral("%1 and not %2")
        .arg(uncalculatedCondition(QStringLiteral("c")), hasPostingCondition(QStringLiteral("c")));
}

} // namespace

bool calculateIfUncalculatedWithin(TDMTab &dm, int pedido, SwitchesInPlace &switches)
{
    Statement order(dm.DalmorQuib, QStringLiteral("select c.CODIGOFORNECEDOR from CAPPED c "
                                                  "where c.PEDIDO = ? and %1")
                                       .arg(uncalculatedUnposted()));
    order.exec({pedido});
    if (!order.next())
        return false;
    // An order without a manufacturer counts with no switch on.
    const ManufacturerFlags now = order.isNull(0) ? ManufacturerFlags() : switches.of(order.value(0).toInt());
    order.close();
    OrderRecalculation(dm).recalculateWithin(RecalculationInput::ofOrder(pedido, calculationSwitches(now.text())));
    return true;
}

QList<int> calculateUncalculatedOrders(TDMTab &dm)
{
    QList<int> found;
    {
        Statement select(dm.DalmorQuib,
                         QStringLiteral("select c.PEDIDO from CAPPED c where %1 order by c.PEDIDO").arg(uncalculatedUnposted()));
        select.exec();
        while (select.next())
            found << select.value(0).toInt();
    }
    QList<int> calculated;
    SwitchesInPlace switches(dm.DalmorQuibTransFB);
    for (const int pedido : found) {
        OrderWrite write(dm);
        // Read again inside the write: another computer may have calculated it meanwhile.
        if (!calculateIfUncalculatedWithin(dm, pedido, switches))
            continue;
        OrderStock stock(dm);
        stock.EstornaEstoquePedido(pedido);
        stock.BaixaEstoquePedido(pedido);
        write.commit();
        calculated << pedido;
    }
    return calculated;
}

} // namespace repquib
