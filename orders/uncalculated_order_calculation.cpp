#include "orders/uncalculated_order_calculation.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/order_calculation.h"
#include "orders/order_in_use.h"
#include "orders/order_recalculation.h"
#include "orders/order_write.h"
#include "orders/posted_figures.h"
#include "orders/switch_change_figures.h"
#include "orders/uncalculated_order.h"

#include <QElapsedTimer>

#include <optional>

namespace repquib {

namespace {

// How long one write of the left orders goes on.
constexpr qint64 kWriteMs = 300;

QString uncalculatedUnposted()
{
    return QStringLiteral("%1 and not %2")
        .arg(uncalculatedCondition(QStringLiteral("c")), hasPostingCondition(QStringLiteral("c")));
}

// The switches an uncalculated order without a posting is calculated by; none when the order is
// no such order, or (`leftOnly`) another running program holds it.
std::optional<OrderCalculationSwitches> switchesOfUncalculated(TDMTab &dm, int pedido, SwitchesInPlace &switches,
                                                               bool leftOnly)
{
    QString condition = uncalculatedUnposted();
    if (leftOnly)
        condition += QStringLiteral(" and not ") + heldElsewhereCondition(QStringLiteral("c"));
    Statement order(dm.DalmorQuib,
                    QStringLiteral("select c.CODIGOFORNECEDOR from CAPPED c where c.PEDIDO = ? and %1").arg(condition));
    order.exec({pedido});
    if (!order.next())
        return std::nullopt;
    // An order without a manufacturer counts with no switch on.
    const ManufacturerFlags now = order.isNull(0) ? ManufacturerFlags() : switches.of(order.value(0).toInt());
    return calculationSwitches(now.text());
}

} // namespace

bool calculateIfUncalculatedWithin(TDMTab &dm, int pedido, SwitchesInPlace &switches)
{
    const std::optional<OrderCalculationSwitches> by = switchesOfUncalculated(dm, pedido, switches, false);
    if (!by)
        return false;
    OrderRecalculation(dm).recalculateWithin(RecalculationInput::ofOrder(pedido, *by));
    return true;
}

LeftOrders calculateUncalculatedOrders(TDMTab &dm, const std::function<bool()> &stop)
{
    QList<int> found;
    {
        Statement select(dm.DalmorQuib, QStringLiteral("select c.PEDIDO from CAPPED c where %1 and not %2 order by c.PEDIDO")
                                            .arg(uncalculatedUnposted(), heldElsewhereCondition(QStringLiteral("c"))));
        select.exec();
        while (select.next())
            found << select.value(0).toInt();
    }
    LeftOrders left;
    SwitchesInPlace switches(dm.DalmorQuibTransFB);
    // The orders go in writes of a fraction of a second each: a write's commit waits for both disks,
    // and one per order made many orders take minutes. A request to end, asked before each order,
    // commits the write under way.
    std::optional<OrderWrite> write;
    QList<int> written;
    QElapsedTimer writing;
    const auto commit = [&] {
        write->commit();
        write.reset();
        left.calculated << written;
        written.clear();
    };
    for (const int pedido : found) {
        if (stop && stop()) {
            left.stopped = true;
            break;
        }
        if (!write) {
            write.emplace(dm);
            writing.start();
        }
        // Read again inside the write: another computer may have calculated or taken it meanwhile.
        if (const std::optional<OrderCalculationSwitches> by = switchesOfUncalculated(dm, pedido, switches, true)) {
            calculateWithStockWithin(dm, RecalculationInput::ofOrder(pedido, *by));
            written << pedido;
        }
        if (writing.elapsed() >= kWriteMs)
            commit();
    }
    if (write)
        commit();
    return left;
}

} // namespace repquib
