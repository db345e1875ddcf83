#include "orders/switch_change_figures.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/money_text.h"
#include "orders/order_figures_store.h"
#include "orders/order_recalculation.h"
#include "orders/posted_figures.h"
#include "orders/posted_switches.h"
#include "orders/sender_figures.h"

#include <cmath>
#include <vector>
#include <optional>
#include <utility>
#include <vector>

namespace repquib {

namespace {

bool pricesChange(const ManufacturerFlags &before, const ManufacturerFlags &after)
{
    return before.cascadeOnItems() != after.cascadeOnItems()
        || before.valuedAtTypedPrices() != after.valuedAtTypedPrices();
}

// An order that holds figures worked out from its items and has no posting, as the condition on
// the header row `c`. One typed with its total only keeps it.
QString storedUnpostedCondition()
{
    return QStringLiteral("(coalesce(c.VALORPEDIDO, 0) <> 0 or coalesce(c.QTDTOTAL, 0) <> 0) "
                          "and exists (select 1 from IMPPED i where i.PEDIDO = c.PEDIDO) and not %1")
        .arg(hasPostingCondition(QStringLiteral("c")));
}

// The manufacturer's orders to store again, each with its discount in value, which its
// calculation takes off. One that keeps the sender's figures has no lines to work them out from.
std::vector<std::pair<int, double>> ordersToStore(FbConnection &main, int manufacturer)
{
    std::vector<std::pair<int, double>> orders;
    Statement select(main, QStringLiteral("select c.PEDIDO, c.VALDESDIG from CAPPED c where c.CODIGOFORNECEDOR = ? "
                                          "and %1 and not %2 order by c.PEDIDO")
                               .arg(storedUnpostedCondition(), keepsSenderFiguresCondition(QStringLiteral("c"))));
    select.exec({manufacturer});
    while (select.next())
        orders.emplace_back(select.value(0).toInt(), select.number(1));
    return orders;
}

void calculate(TDMTab &dm, const std::vector<std::pair<int, double>> &orders, const ManufacturerFlags &now)
{
    OrderRecalculation calculation(dm);
    const OrderCalculationSwitches switches = calculationSwitches(now.text());
    for (const auto &[pedido, valueDiscount] : orders)
        calculation.recalculateWithin({pedido, switches, valueDiscount, true});
}

// Pieces are no figure the sender priced: an item sent without its pieces counts its sizes, as
// the calculation counts them, and a line total it left empty is those pieces at its unit price;
// the order counts its items' pieces, as it shows them.
void keepSenderPieces(FbConnection &main, int pedido)
{
    QStringList sizes;
    for (int size = 1; size <= 15; ++size)
        sizes << QStringLiteral("coalesce(T%1, 0)").arg(size);
    struct Filled {
        int item;
        double pieces;
        double total;
    };
    std::vector<Filled> filled;
    Statement empty(main, QStringLiteral("select ITEM, %1, PRECOUNITARIO, PRECOTOTAL from IMPPED "
                                         "where PEDIDO = ? and coalesce(QTDTOTAL, 0) = 0")
                              .arg(sizes.join(QStringLiteral(" + "))));
    empty.exec({pedido});
    while (empty.next()) {
        const double pieces = roundMoney(empty.number(1));
        const double total = empty.number(3) != 0 ? empty.number(3) : moneyTimes(empty.number(2), pieces);
        filled.push_back({empty.value(0).toInt(), pieces, total});
    }
    empty.close();
    Statement store(main, QStringLiteral("update IMPPED set QTDTOTAL = ?, PRECOTOTAL = ? where PEDIDO = ? and ITEM = ?"));
    for (const auto &[item, pieces, total] : filled)
        store.exec({pieces, total, pedido, item});
    Statement(main, QStringLiteral("update CAPPED set QTDTOTAL = (select coalesce(sum(i.QTDTOTAL), 0) from IMPPED i "
                                   "where i.PEDIDO = ?) where PEDIDO = ?"))
        .exec({pedido, pedido});
}

// The switches the sender worked the order's unit prices and total out under: the first of the
// settings a sender may have (how the cascade and the taxes count, and the decimals of the line
// totals; this computer's first) under which what its rows hold as typed (typed prices,
// discounts, cascades, taxes, the order's discount in value) gives each stored unit price and the
// total the sender stored, an item without a discount in value per unit taking the one that lies
// between them. None when what was typed does not give them: a typed price that did not travel, a
// unit price above what was typed, a total its lines do not make.
std::optional<OrderCalculationSwitches> senderSwitches(OrderRecalculation &calculation, int pedido,
                                                       double valueDiscount, double sentTotal,
                                                       const OrderCalculationSwitches &here)
{
    std::vector<std::pair<bool, bool>> pricings{{here.discountOnItems, here.typedPriceWithTaxes}};
    for (const std::pair<bool, bool> &pricing : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        if (pricing != pricings.front())
            pricings.push_back(pricing);
    }
    for (const bool fourDecimals : {here.fourDecimalLines, !here.fourDecimalLines}) {
        for (const auto &[onItems, typedWithTaxes] : pricings) {
            const OrderCalculationSwitches sender{onItems, typedWithTaxes, fourDecimals};
            RecalculationInput input{pedido, sender, valueDiscount, true};
            input.valueDiscountsFromStoredPrices = true;
            const OrderTotals sent = calculation.runningTotal(input);
            if (sent.unitPricesAsStored && std::fabs(sent.valorPedido - sentTotal) <= 0.01 + std::fabs(sentTotal) * 2.5e-7)
                return sender;
        }
    }
    return std::nullopt;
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
    const std::vector<std::pair<int, double>> orders = ordersToStore(main, manufacturer);
    if (pricesChange(before, after)) {
        calculate(dm, orders, after);
    } else {
        for (const auto &order : orders)
            storeOrderFigures(main, order.first, after);
    }
    return static_cast<int>(orders.size());
}

int storeFiguresAgain(TDMTab &dm, int manufacturer, const ManufacturerFlags &now)
{
    FbConnection &main = dm.DalmorQuib;
    forgetSwitchesOfUnpostedOrders(main, manufacturer);
    const std::vector<std::pair<int, double>> orders = ordersToStore(main, manufacturer);
    calculate(dm, orders, now);
    return static_cast<int>(orders.size());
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

ReceivedFigures storeFiguresBySwitchesInPlace(TDMTab &dm, int pedido, SwitchesInPlace &switches)
{
    FbConnection &main = dm.DalmorQuib;
    Statement order(main, QStringLiteral("select c.CODIGOFORNECEDOR, c.VALDESDIG, c.VALORPEDIDO from CAPPED c "
                                         "where c.PEDIDO = ? and %1")
                              .arg(storedUnpostedCondition()));
    order.exec({pedido});
    if (!order.next())
        return ReceivedFigures::NotStored;
    // An order without a manufacturer counts with no switch on.
    const ManufacturerFlags now = order.isNull(0) ? ManufacturerFlags() : switches.of(order.value(0).toInt());
    const double valueDiscount = order.number(1);
    const double sentTotal = order.number(2);
    order.close();
    // Received again, it is worked out anew.
    forgetSenderFigures(main, pedido);
    OrderRecalculation calculation(dm);
    const OrderCalculationSwitches here = calculationSwitches(now.text());
    const std::optional<OrderCalculationSwitches> sender =
        senderSwitches(calculation, pedido, valueDiscount, sentTotal, here);
    if (!sender) {
        // Its rows as they came, header and items: what the sender stored is what it shows and
        // prints.
        keepSenderPieces(main, pedido);
        keepSenderFigures(main, pedido);
        return ReceivedFigures::KeptAsSent;
    }
    // The discounts in value per unit that did not travel, as the sender's switches leave them,
    // are stored with the items; then the order is worked out by this computer's.
    RecalculationInput asSent{pedido, *sender, valueDiscount, true};
    asSent.valueDiscountsFromStoredPrices = true;
    asSent.sizesAsStored = true;
    calculation.recalculateWithin(asSent);
    RecalculationInput byHere{pedido, here, valueDiscount, true};
    byHere.sizesAsStored = true;
    calculation.recalculateWithin(byHere);
    return ReceivedFigures::Calculated;
}

bool storeFiguresOnceUnposted(TDMTab &dm, int pedido)
{
    FbConnection &main = dm.DalmorQuib;
    const std::optional<QString> kept = postedSwitchesOf(main, pedido);
    if (!kept)
        return false;
    Statement order(main, QStringLiteral("select c.CODIGOFORNECEDOR, c.VALDESDIG from CAPPED c where c.PEDIDO = ? "
                                         "and not %1")
                              .arg(hasPostingCondition(QStringLiteral("c"))));
    order.exec({pedido});
    if (!order.next())
        return false;
    const ManufacturerFlags now =
        order.isNull(0) ? ManufacturerFlags() : switchesInPlace(dm.DalmorQuibTransFB, order.value(0).toInt());
    const double valueDiscount = order.number(1);
    order.close();
    forgetPostedSwitches(main, pedido);
    // One that keeps the sender's figures has no lines to work them out from.
    if (keepsSenderFigures(main, pedido))
        return false;
    // As the switch change it missed would have stored it.
    if (pricesChange(ManufacturerFlags(*kept), now))
        calculate(dm, {{pedido, valueDiscount}}, now);
    else
        storeOrderFigures(main, pedido, now);
    return true;
}

} // namespace repquib
