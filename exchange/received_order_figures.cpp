#include "exchange/received_order_figures.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/earlier_import.h"
#include "orders/items_loaded_at_sender.h"
#include "orders/switch_change_figures.h"
#include "orders/uncalculated_order_calculation.h"

#include <cmath>

namespace repquib {

ReceivedFigures storeReceivedOrderFigures(TDMTab &dm, int pedido)
{
    SwitchesInPlace switches(dm.DalmorQuibTransFB);
    return storeReceivedOrderFigures(dm, pedido, switches);
}

ReceivedFigures storeReceivedOrderFigures(TDMTab &dm, int pedido, SwitchesInPlace &switches)
{
    FbConnection &main = dm.DalmorQuib;
    Statement received(main, QStringLiteral("select VALORPEDIDO, SALDOPEDIDO, VALORENTREGUE from CAPPED where PEDIDO = ?"));
    received.exec({pedido});
    if (!received.next())
        return ReceivedFigures::NotStored;
    const double value = received.number(0);
    const double balance = received.number(1);
    const double delivered = received.number(2);
    received.close();
    // An item a load set at the sender keeps its pieces here, in its calculation too.
    recordItemsLoadedAtSender(main, pedido);
    // One sent before its calculation is calculated here from what was typed.
    const ReceivedFigures stored = calculateIfUncalculatedWithin(dm, pedido, switches)
        ? ReceivedFigures::Calculated
        : storeFiguresBySwitchesInPlace(dm, pedido, switches);
    if (stored == ReceivedFigures::NotStored)
        return stored;
    if (std::fabs(balance - openOrderBalance(value, delivered)) >= 0.005)
        return stored; // a balance of its own (none, or the sender's)
    const double storedValue =
        Statement(main, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = ?")).scalar({pedido}).toDouble();
    Statement(main, QStringLiteral("update CAPPED set SALDOPEDIDO = ? where PEDIDO = ?"))
        .exec({openOrderBalance(storedValue, delivered), pedido});
    return stored;
}

QStringList receivedFigureColumns(const QString &table)
{
    if (table.compare(QLatin1String("CAPPED"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("VALORPEDIDO"), QStringLiteral("TOTDES"), QStringLiteral("TOTIPI"),
                QStringLiteral("TOTSUBTRI")};
    if (table.compare(QLatin1String("IMPPED"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("PRECOUNITARIO"), QStringLiteral("PRECOTOTAL"), QStringLiteral("VALDES")};
    return {};
}

} // namespace repquib
