#include "orders/switch_change_figures.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/order_calculation.h"
#include "orders/order_in_use.h"
#include "orders/items_loaded_at_sender.h"
#include "orders/order_recalculation.h"
#include "orders/order_working_out.h"
#include "orders/posted_figures.h"
#include "orders/posted_switches.h"
#include "orders/posted_value_discounts.h"
#include "orders/sender_figures.h"
#include "orders/sent_order_typing.h"
#include "orders/typed_order.h"
#include "orders/uncalculated_order.h"
#include "orders/worked_out_store.h"

#include <vector>

namespace repquib {

namespace {

bool pricesChange(const ManufacturerFlags &before, const ManufacturerFlags &after)
{
    return before.cascadeOnItems() != after.cascadeOnItems()
        || before.valuedAtTypedPrices() != after.valuedAtTypedPrices();
}

// An order worked out from its items, or waiting for it, without a posting, as the condition on
// the header row `c`. One typed with its total only keeps it.
QString unpostedWithItemsCondition()
{
    return QStringLiteral("exists (select 1 from IMPPED i where i.PEDIDO = c.PEDIDO) and not %1")
        .arg(hasPostingCondition(QStringLiteral("c")));
}

// An order to work out again: one waiting for its calculation takes its stock as the calculation
// does, and one another running program holds in that state waits for its user's calculation.
struct OrderToStore {
    int pedido = 0;
    bool uncalculated = false;
    bool heldElsewhere = false;
};

// The manufacturer's orders to work out again.
std::vector<OrderToStore> ordersToStore(FbConnection &main, int manufacturer)
{
    std::vector<OrderToStore> orders;
    Statement select(main, QStringLiteral("select c.PEDIDO, case when %2 then 1 else 0 end, "
                                          "case when %2 and %3 then 1 else 0 end "
                                          "from CAPPED c where c.CODIGOFORNECEDOR = ? and %1 and not %4 order by c.PEDIDO")
                               .arg(unpostedWithItemsCondition(), uncalculatedCondition(QStringLiteral("c")),
                                    heldElsewhereCondition(QStringLiteral("c")),
                                    keepsSenderFiguresCondition(QStringLiteral("c"))));
    select.exec({manufacturer});
    while (select.next())
        orders.push_back({.pedido = select.value(0).toInt(),
                          .uncalculated = select.value(1).toInt() == 1,
                          .heldElsewhere = select.value(2).toInt() == 1});
    return orders;
}

// Returns how many orders were worked out.
int calculate(TDMTab &dm, const std::vector<OrderToStore> &orders, const ManufacturerFlags &now)
{
    OrderRecalculation calculation(dm);
    const OrderCalculationSwitches switches = calculationSwitches(now.text());
    int stored = 0;
    for (const OrderToStore &order : orders) {
        if (order.heldElsewhere)
            continue;
        const RecalculationInput input = RecalculationInput::ofOrder(order.pedido, switches);
        if (order.uncalculated)
            calculateWithStockWithin(dm, input);
        else
            calculation.recalculateWithin(input);
        ++stored;
    }
    return stored;
}

} // namespace

bool switchesChangeFigures(const ManufacturerFlags &before, const ManufacturerFlags &after)
{
    return pricesChange(before, after) || before.fourDecimalValues() != after.fourDecimalValues();
}

ManufacturerFlags switchesInPlace(FbConnection &masterData, int manufacturer)
{
    const QVariant stored =
        Statement(masterData, QStringLiteral("select PARAMETRO from PAREMP where CODIGO = ?")).scalar({manufacturer});
    return ManufacturerFlags(stored.isNull() ? ManufacturerFlags::blank() : stored.toString());
}

int storeFiguresForSwitches(TDMTab &dm, int manufacturer, const ManufacturerFlags &before,
                            const ManufacturerFlags &after)
{
    if (!switchesChangeFigures(before, after))
        return 0;
    FbConnection &main = dm.DalmorQuib;
    keepSwitchesOfPostedOrders(main, manufacturer, before);
    forgetSwitchesOfUnpostedOrders(main, manufacturer);
    return calculate(dm, ordersToStore(main, manufacturer), after);
}

int storeFiguresAgain(TDMTab &dm, int manufacturer, const ManufacturerFlags &now)
{
    FbConnection &main = dm.DalmorQuib;
    forgetSwitchesOfUnpostedOrders(main, manufacturer);
    return calculate(dm, ordersToStore(main, manufacturer), now);
}

const ManufacturerFlags &SwitchesInPlace::of(int manufacturer)
{
    auto found = m_read.constFind(manufacturer);
    if (found == m_read.constEnd())
        found = m_read.insert(manufacturer, switchesInPlace(m_masterData, manufacturer));
    return *found;
}

ReceivedFigures storeFiguresBySwitchesInPlace(TDMTab &dm, int pedido)
{
    SwitchesInPlace switches(dm.DalmorQuibTransFB);
    return storeFiguresBySwitchesInPlace(dm, pedido, switches);
}

ReceivedFigures storeFiguresBySwitchesInPlace(TDMTab &dm, int pedido, SwitchesInPlace &switches, KeptAsSent *kept)
{
    FbConnection &main = dm.DalmorQuib;
    // An item a load set at the sender keeps its pieces here, whatever becomes of the figures.
    recordItemsLoadedAtSender(main, pedido);
    // Whether it keeps its sender's figures is decided afresh.
    forgetSenderFigures(main, pedido);
    Statement order(main, QStringLiteral("select c.CODIGOFORNECEDOR, c.VALORPEDIDO, c.TOTDES, c.TOTIPI, c.TOTSUBTRI "
                                         "from CAPPED c where c.PEDIDO = ? "
                                         "and (coalesce(c.VALORPEDIDO, 0) <> 0 or coalesce(c.QTDTOTAL, 0) <> 0) and %1")
                              .arg(unpostedWithItemsCondition()));
    order.exec({pedido});
    if (!order.next()) {
        order.close();
        // One with a posting keeps what it was posted with, but for what did not travel with it.
        restorePostedValueDiscounts(main, pedido, switches);
        return ReceivedFigures::NotStored;
    }
    // An order without a manufacturer counts with no switch on.
    const ManufacturerFlags now = order.isNull(0) ? ManufacturerFlags() : switches.of(order.value(0).toInt());
    const double sentTotal = order.number(1);
    const double sentDiscount = order.number(2);
    const double sentIpi = order.number(3);
    const double sentSt = order.number(4);
    order.close();
    // What was typed, made whole from what the sender stored, then worked out by this computer's
    // switches.
    const TypedOrder received = readTypedOrder(main, pedido);
    const OrderCalculationSwitches here = calculationSwitches(now.text());
    const SentTyping typing =
        typingOfSentOrder(received, sentFiguresOf(received, sentTotal, sentDiscount, sentIpi, sentSt), here);
    storeSentTyping(main, received, typing);
    if (typing.kept) {
        // No typed data give back what the sender stated: it keeps the value, discount and taxes it
        // came with, its lines their unit prices; its pieces and line totals are its lines' where
        // typed data keep those prices.
        keepSenderFigures(main, pedido);
        if (kept)
            *kept = KeptAsSent{pedido, sentTotal, typing.hereTotal};
        if (typing.linesKept) {
            const WorkedOutOrder worked = workOutOrder(typing.typed, here);
            storeWorkedOutItems(main, typing.typed, worked, true);
            storeWorkedOutHeader(main, pedido, worked.totals, HeaderColumns::PiecesAndCascade);
        }
        return ReceivedFigures::Retyped;
    }
    const WorkedOutOrder worked = typing.linesHere ? workOutOrderWithLines(typing.typed, *typing.linesHere, here)
                                                     : workOutOrder(typing.typed, here);
    storeWorkedOutItems(main, typing.typed, worked, true);
    storeWorkedOutHeader(main, pedido, worked.totals);
    return typing.retyped ? ReceivedFigures::Retyped : ReceivedFigures::Calculated;
}

bool storeFiguresOnceUnposted(TDMTab &dm, int pedido)
{
    FbConnection &main = dm.DalmorQuib;
    const std::optional<QString> kept = postedSwitchesOf(main, pedido);
    if (!kept)
        return false;
    Statement order(main, QStringLiteral("select c.CODIGOFORNECEDOR from CAPPED c where c.PEDIDO = ? "
                                         "and not %1")
                              .arg(hasPostingCondition(QStringLiteral("c"))));
    order.exec({pedido});
    if (!order.next())
        return false;
    const ManufacturerFlags now =
        order.isNull(0) ? ManufacturerFlags() : switchesInPlace(dm.DalmorQuibTransFB, order.value(0).toInt());
    order.close();
    forgetPostedSwitches(main, pedido);
    // As the switch change it missed would have stored it.
    OrderRecalculation(dm).recalculateWithin(RecalculationInput::ofOrder(pedido, calculationSwitches(now.text())));
    return true;
}

} // namespace repquib
