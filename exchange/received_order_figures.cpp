#include "exchange/received_order_figures.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/earlier_import.h"
#include "orders/items_loaded_at_sender.h"
#include "orders/order_recalculation.h"
#include "orders/switch_change_figures.h"
#include "orders/uncalculated_order_calculation.h"

#include <cmath>

namespace repquib {

ReceivedFigures storeReceivedOrderFigures(TDMTab &dm, int pedido)
{
    SwitchesInPlace switches(dm.DalmorQuibTransFB);
    return storeReceivedOrderFigures(dm, pedido, switches);
}

namespace {

// An order's balance, its value and what was delivered of it, as stored.
struct StoredBalance {
    bool found = false;
    double value = 0;
    double balance = 0;
    double delivered = 0;
};

StoredBalance storedBalance(FbConnection &main, int pedido)
{
    Statement received(main, QStringLiteral("select VALORPEDIDO, SALDOPEDIDO, VALORENTREGUE from CAPPED where PEDIDO = ?"));
    received.exec({pedido});
    StoredBalance stored;
    if (!received.next())
        return stored;
    stored = {true, received.number(0), received.number(1), received.number(2)};
    return stored;
}

// An open balance that was the order's value as it came becomes its value as stored now; a
// balance of its own (none, or the sender's) stays.
void followOpenBalance(FbConnection &main, int pedido, const StoredBalance &before)
{
    if (std::fabs(before.balance - openOrderBalance(before.value, before.delivered)) >= 0.005)
        return;
    const double storedValue =
        Statement(main, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = ?")).scalar({pedido}).toDouble();
    Statement(main, QStringLiteral("update CAPPED set SALDOPEDIDO = ? where PEDIDO = ?"))
        .exec({openOrderBalance(storedValue, before.delivered), pedido});
}

} // namespace

ReceivedFigures storeReceivedOrderFigures(TDMTab &dm, int pedido, SwitchesInPlace &switches, KeptAsSent *kept)
{
    FbConnection &main = dm.DalmorQuib;
    const StoredBalance before = storedBalance(main, pedido);
    if (!before.found)
        return ReceivedFigures::NotStored;
    // An item a load set at the sender keeps its pieces here, in its calculation too.
    recordItemsLoadedAtSender(main, pedido);
    // One sent before its calculation is calculated here from what was typed.
    const ReceivedFigures stored = calculateIfUncalculatedWithin(dm, pedido, switches)
        ? ReceivedFigures::Calculated
        : storeFiguresBySwitchesInPlace(dm, pedido, switches, kept);
    if (stored != ReceivedFigures::NotStored)
        followOpenBalance(main, pedido, before);
    return stored;
}

void storeCopiedOrderFigures(FbConnection &main, int pedido, SwitchesInPlace &switches)
{
    const StoredBalance before = storedBalance(main, pedido);
    Statement order(main, QStringLiteral("select c.CODIGOFORNECEDOR from CAPPED c where c.PEDIDO = ? "
                                         "and exists (select 1 from IMPPED i where i.PEDIDO = c.PEDIDO)"));
    order.exec({pedido});
    if (!order.next())
        return; // typed with its total only, or not there
    // An order without a manufacturer counts with no switch on.
    const ManufacturerFlags now = order.isNull(0) ? ManufacturerFlags() : switches.of(order.value(0).toInt());
    order.close();
    // Its sizes stay as they came, an empty one empty.
    recalculateOrderWithin(main, {.pedido = pedido,
                                  .switches = calculationSwitches(now.text()),
                                  .orderValueDiscount = std::nullopt,
                                  .sizesAsStored = true});
    followOpenBalance(main, pedido, before);
}

QStringList receivedFigureColumns(const QString &table)
{
    QStringList columns = copiedFigureColumns(table);
    if (table.compare(QLatin1String("IMPPED"), Qt::CaseInsensitive) == 0)
        columns << QStringLiteral("VALDES");
    return columns;
}

QStringList copiedFigureColumns(const QString &table)
{
    if (table.compare(QLatin1String("CAPPED"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("VALORPEDIDO"), QStringLiteral("TOTDES"), QStringLiteral("TOTIPI"),
                QStringLiteral("TOTSUBTRI")};
    if (table.compare(QLatin1String("IMPPED"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("PRECOUNITARIO"), QStringLiteral("PRECOTOTAL")};
    return {};
}

} // namespace repquib
