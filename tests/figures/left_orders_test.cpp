// Orders left waiting for their calculation (the program ended after an item's save, a change in
// the item list or in a cascade panel, before "Calculo do pedido") are calculated as that button
// calculates them, from what was typed, by the switches in place: at the next start, or by a
// switch change that comes first. Each is made under other switches than those it is calculated
// by, so that a figure derived from what its rows held before cannot pass for the calculation.
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "order_items/order_item_list.h"
#include "orders/cascade_discount.h"
#include "orders/order_calculation.h"
#include "orders/order_header_store.h"
#include "orders/order_in_use.h"
#include "orders/order_recalculation.h"
#include "orders/order_switches.h"
#include "tests/figures/left_orders.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace repquib::testing {

namespace {

// The small order's figures, 61,45 with 18,90 of discount and 1,60 of IPI once its cascade is 20 %
// and 5 %: 16,00 + 2 x 20,50 + 3 x 7,25 = 78,75 typed, 20 % and 5 % of it 18,90, the IPI of the
// first piece 1,60 on top, whichever way position 15 counts the cascade and the taxes.
constexpr HeaderFigures kRetyped{614500, 189000, 16000, 0};

QString piecesOf(const QList<QVariantList> &rows)
{
    return rows.isEmpty() ? QString() : QString::number(rows.front().at(0).toDouble(), 'f', 4);
}

// A change of an order's items or cascades after its calculation, and what was typed after it.
struct Change {
    const char *what;
    std::function<void(TDMTab &dm, int pedido)> before; // before the calculation, if anything
    std::function<void(TDMTab &dm, int pedido)> change;
    std::function<void(TypedOrder &typed)> typed;
    bool waits = true; // the order waits for its calculation after it
};

QString productOf(TDMTab &dm, int pedido, int line)
{
    Statement rows(dm.DalmorQuib, QStringLiteral("select PRODUTO from IMPPED where PEDIDO = ? order by ITEM"));
    rows.exec({pedido});
    for (int at = 0; at <= line; ++at)
        rows.next();
    return rows.value(0).toString();
}

ListedItem listed(TDMTab &dm, int pedido, int line)
{
    OrderItemList list(dm, pedido);
    return list.items().at(static_cast<std::size_t>(line));
}

} // namespace

class LeftOrdersTest : public LeftOrders {
protected:
    // Each change made to an order of its own, calculated under position 15 "0" and stored again
    // under "S" before the change; then the program ends and starts again. Each order then holds
    // what was typed worked out by hand under "S", its stock once.
    void changeCalculatedOrders(const std::vector<Change> &changes);

    QString pieces(int pedido)
    {
        return piecesOf(rows(QStringLiteral("select QTDTOTAL from CAPPED where PEDIDO = :PEDIDO"),
                             {{QStringLiteral("PEDIDO"), pedido}}));
    }
    int itemOf(int pedido, int line)
    {
        return rows(QStringLiteral("select ITEM from IMPPED where PEDIDO = :PEDIDO order by ITEM"),
                    {{QStringLiteral("PEDIDO"), pedido}})
            .at(line)
            .at(0)
            .toInt();
    }
};

void LeftOrdersTest::changeCalculatedOrders(const std::vector<Change> &changes)
{
    const int manufacturer = 7;
    setPosition15(manufacturer, QLatin1Char('0'));
    const RealisticOrder order = smallOrder(manufacturer);
    std::vector<int> orders;
    for (const Change &change : changes) {
        const int pedido = installation().addTypedOrder(order);
        if (change.before)
            change.before(dm(), pedido);
        calculate(pedido);
        orders.push_back(pedido);
    }
    setPosition15(manufacturer, QLatin1Char('S'));
    QList<int> waiting;
    for (std::size_t at = 0; at < changes.size(); ++at) {
        SCOPED_TRACE(changes[at].what);
        const HeaderFigures before = stored(orders[at]);
        changes[at].change(dm(), orders[at]);
        EXPECT_EQ(waitsForCalculation(orders[at]), changes[at].waits);
        if (changes[at].waits)
            waiting << orders[at];
        else
            EXPECT_EQ(stored(orders[at]), before);
    }

    endAndStart();
    EXPECT_EQ(ui.messages, waiting.isEmpty() ? QStringList() : QStringList{calculatedNotice(waiting)});
    for (std::size_t at = 0; at < changes.size(); ++at) {
        SCOPED_TRACE(changes[at].what);
        TypedOrder typed = typedOf(order, false, QLatin1Char('S'));
        changes[at].typed(typed);
        const FiguresByHand hand = figuresByHand(typed);
        EXPECT_EQ(stored(orders[at]), headerOf(hand));
        EXPECT_EQ(pieces(orders[at]), QString::number(static_cast<double>(hand.quantity) / 10000, 'f', 4));
        EXPECT_EQ(unitPrices(orders[at]), unitPricesOf(hand));
        EXPECT_EQ(stockTaken(orders[at]), std::make_pair(hand.quantity, static_cast<int>(typed.items.size())));
    }
}

// The small order under three manufacturers, each made under one setting of position 15 and
// left under another: one calculated there and stored again by the switch change, then its cascade
// typed again as 20 % and 5 %; one typed under the new switches, its cascade typed again after its
// last item's save, never calculated. The program ends; the one start calculates all six from what
// was typed, by the switches in place (61,45 / 18,90, the unit prices of each setting, no discount
// in value per unit made up), takes each one's stock once and names them.
TEST_F(LeftOrdersTest, TheStartCalculatesTheLeftOrdersFromWhatWasTypedByTheSwitchesInPlace)
{
    const struct {
        int manufacturer;
        QChar earlier;
        QChar now;
    } cases[] = {{4, QLatin1Char('0'), QLatin1Char('S')},
                 {5, QLatin1Char('S'), QLatin1Char('0')},
                 {RealisticInstallation::kOwnCompany, QLatin1Char('S'), QLatin1Char('1')}};
    std::map<int, std::pair<RealisticOrder, QChar>> left;
    QList<int> onePerManufacturer;
    for (const auto &c : cases) {
        setPosition15(c.manufacturer, c.earlier);
        const RealisticOrder order = smallOrder(c.manufacturer);
        const int calculated = installation().addTypedOrder(order);
        calculate(calculated);
        ASSERT_EQ(stored(calculated), headerOf(byHand(order, false, c.earlier)));
        setPosition15(c.manufacturer, c.now);
        const int never = installation().addTypedOrder(order);
        onePerManufacturer << never;
        for (const int pedido : {calculated, never}) {
            retypeOrderCascade(pedido, {20, 5});
            ASSERT_TRUE(waitsForCalculation(pedido)) << pedido;
            RealisticOrder retyped = order;
            retyped.orderCascade = {20, 5};
            left.insert({pedido, {retyped, c.now}});
        }
    }

    endAndStart();
    QList<int> named;
    for (const auto &[pedido, order] : left) {
        SCOPED_TRACE(pedido);
        named << pedido;
        const FiguresByHand hand = byHand(order.first, false, order.second);
        EXPECT_EQ(headerOf(hand), kRetyped);
        EXPECT_EQ(stored(pedido), kRetyped);
        EXPECT_EQ(pieces(pedido), QStringLiteral("6.0000"));
        EXPECT_EQ(unitPrices(pedido), unitPricesOf(hand));
        EXPECT_EQ(valueDiscounts(pedido), (QList<qint64>{0, 0, 0}));
        EXPECT_EQ(stockTaken(pedido), std::make_pair(qint64{60000}, 3));
    }
    EXPECT_EQ(ui.messages, QStringList{calculatedNotice(named)});
    // As the order window shows it and its papers print it.
    for (const int pedido : onePerManufacturer)
        EXPECT_EQ(shownAndPrinted(pedido), QStringList(4, QStringLiteral("61,45"))) << pedido;
}

// The same orders left under position 15 "0", one of them with a quantity typed into its item
// list (040) after its calculation, and position 15 set to "S" before the program ends: the
// switch change calculates both, as the start would, each taking the stock its items hold now
// once; the start finds nothing left.
TEST_F(LeftOrdersTest, ASwitchChangeBeforeTheStartCalculatesTheLeftOrdersWithTheirStock)
{
    const int manufacturer = 6;
    setPosition15(manufacturer, QLatin1Char('0'));
    RealisticOrder order = smallOrder(manufacturer);
    const int relisted = installation().addTypedOrder(order);
    calculate(relisted);
    ASSERT_EQ(stockTaken(relisted), std::make_pair(qint64{60000}, 3));
    OrderItemList list(dm(), relisted);
    ASSERT_TRUE(list.updateCell(itemOf(relisted, 2), QStringLiteral("QTDTOTAL"), QStringLiteral("5")));
    ASSERT_TRUE(waitsForCalculation(relisted));
    const int retyped = installation().addTypedOrder(order);
    retypeOrderCascade(retyped, {20, 5});
    ASSERT_TRUE(waitsForCalculation(retyped));

    setPosition15(manufacturer, QLatin1Char('S'));
    RealisticOrder five = order;
    five.items[2].quantity = 5;
    RealisticOrder twenty = order;
    twenty.orderCascade = {20, 5};
    const FiguresByHand relistedHand = byHand(five, false, QLatin1Char('S'));
    const FiguresByHand retypedHand = byHand(twenty, false, QLatin1Char('S'));
    EXPECT_EQ(stored(relisted), headerOf(relistedHand));
    EXPECT_EQ(unitPrices(relisted), unitPricesOf(relistedHand));
    EXPECT_EQ(stockTaken(relisted), std::make_pair(qint64{80000}, 3));
    EXPECT_EQ(stored(retyped), kRetyped);
    EXPECT_EQ(unitPrices(retyped), unitPricesOf(retypedHand));
    EXPECT_EQ(stockTaken(retyped), std::make_pair(qint64{60000}, 3));

    endAndStart();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored(relisted), headerOf(relistedHand));
    EXPECT_EQ(stored(retyped), kRetyped);
    EXPECT_EQ(stockTaken(relisted), std::make_pair(qint64{80000}, 3));
}

// The item list (040) changes what the order's figures come from: an item deleted, a size, a
// price, a discount in value typed, a step added or deleted, the steps deleted, the template given
// to every item. Each leaves the order waiting for its calculation as an item's save does, and the
// next start stores what "Calculo do pedido" gives with the switches in place, its stock once. A
// description typed changes nothing of that.
TEST_F(LeftOrdersTest, TheItemListLeavesTheOrderWaitingForItsCalculationAndTheStartCalculatesIt)
{
    const auto itemNumber = [](TDMTab &dm, int pedido, int line) { return listed(dm, pedido, line).item; };
    changeCalculatedOrders(
        {{"an item deleted", {},
          [](TDMTab &dm, int pedido) { OrderItemList(dm, pedido).deleteItem(listed(dm, pedido, 2)); },
          [](TypedOrder &typed) { typed.items.erase(typed.items.begin() + 2); }},
         {"a size typed and its row left", {},
          [itemNumber](TDMTab &dm, int pedido) {
              OrderItemList list(dm, pedido);
              ASSERT_TRUE(list.updateCell(itemNumber(dm, pedido, 2), QStringLiteral("T1"), QStringLiteral("4")));
              list.sumQuantity(itemNumber(dm, pedido, 2));
          },
          [](TypedOrder &typed) { typed.items[2].quantity = 40000; }},
         {"a price typed", {},
          [itemNumber](TDMTab &dm, int pedido) {
              ASSERT_TRUE(OrderItemList(dm, pedido).updateCell(itemNumber(dm, pedido, 0), QStringLiteral("VALORDIGITADO"),
                                                               QStringLiteral("18,00")));
          },
          [](TypedOrder &typed) { typed.items[0].price = 180000; }},
         {"a discount in value typed", {},
          [itemNumber](TDMTab &dm, int pedido) {
              ASSERT_TRUE(OrderItemList(dm, pedido).updateCell(itemNumber(dm, pedido, 1), QStringLiteral("VALDES"),
                                                               QStringLiteral("1,50")));
          },
          [](TypedOrder &typed) { typed.items[1].valueDiscount = 15000; }},
         {"a step added", {},
          [](TDMTab &dm, int pedido) { OrderItemList(dm, pedido).addStep(listed(dm, pedido, 1), 10); },
          [](TypedOrder &typed) { typed.items[1].cascade = {100000}; }},
         {"a step deleted", [](TDMTab &dm, int pedido) { OrderItemList(dm, pedido).addStep(listed(dm, pedido, 1), 10); },
          [](TDMTab &dm, int pedido) {
              OrderItemList list(dm, pedido);
              list.deleteStep(list.itemSteps(listed(dm, pedido, 1)).at(0));
          },
          [](TypedOrder &) {}},
         {"the steps deleted", [](TDMTab &dm, int pedido) { OrderItemList(dm, pedido).addStep(listed(dm, pedido, 1), 10); },
          [](TDMTab &dm, int pedido) { OrderItemList(dm, pedido).deleteAllSteps(); }, [](TypedOrder &) {}},
         {"the template given to every item", {},
          [](TDMTab &dm, int pedido) {
              OrderItemList list(dm, pedido);
              list.cascades().addTemplatePercent(5);
              list.applyTemplate(TemplateMode::AllItems);
              list.cascades().clearTemplate(); // the next order's items get none
          },
          [](TypedOrder &typed) {
              for (TypedItem &item : typed.items)
                  item.cascade = {50000};
          }},
         {"a description typed", {},
          [itemNumber](TDMTab &dm, int pedido) {
              ASSERT_TRUE(OrderItemList(dm, pedido).updateCell(itemNumber(dm, pedido, 0), QStringLiteral("DESCRICAO"),
                                                               QStringLiteral("SAPATILHA DE COURO LEGÍTIMO EM PROMOÇÃO")));
          },
          [](TypedOrder &) {}, false}});
}

// The order window's cascade panels (037): a step of the order's cascade added or deleted; a step
// typed for a product and colour the order holds (it counts for that item until it is saved or
// abandoned), abandoned or deleted; and the final screen's discount in value on the whole order.
// Each leaves the order waiting for its calculation, and the next start calculates it. A step typed
// for a product the order does not hold changes nothing.
TEST_F(LeftOrdersTest, TheCascadePanelsLeaveTheOrderWaitingForItsCalculationWhenTheyReachIt)
{
    const auto typeStep = [](TDMTab &dm, int pedido) {
        EXPECT_TRUE(CascadeDiscounts(dm, pedido).addItemPercent(productOf(dm, pedido, 1), QString(), 7));
    };
    changeCalculatedOrders(
        {{"an order step added", {}, [](TDMTab &dm, int pedido) { CascadeDiscounts(dm, pedido).addOrderPercent(3); },
          [](TypedOrder &typed) { typed.orderCascade = {100000, 50000, 30000}; }},
         {"an order step deleted", {},
          [](TDMTab &dm, int pedido) {
              CascadeDiscounts panel(dm, pedido);
              panel.deleteOrderRow(panel.orderRows().at(1).seq);
          },
          [](TypedOrder &typed) { typed.orderCascade = {100000}; }},
         {"a step typed for an item of the order", {}, typeStep, [](TypedOrder &typed) { typed.items[1].cascade = {70000}; }},
         {"a step typed for an item, abandoned", typeStep,
          [](TDMTab &dm, int pedido) { EXPECT_TRUE(CascadeDiscounts(dm, pedido).clearPending()); }, [](TypedOrder &) {}},
         {"a step typed for an item, deleted", typeStep,
          [](TDMTab &dm, int pedido) {
              CascadeDiscounts panel(dm, pedido);
              EXPECT_TRUE(panel.deleteItemRow(panel.itemRows(productOf(dm, pedido, 1), QString()).at(0)));
          },
          [](TypedOrder &) {}},
         {"a discount in value of the final screen typed", {},
          [](TDMTab &dm, int pedido) { OrderHeaderStore(dm).storeOrderValueDiscount(pedido, 2.5); },
          [](TypedOrder &typed) { typed.valueDiscount = 25000; }},
         {"a step typed for a product the order does not hold", {},
          [](TDMTab &dm, int pedido) {
              CascadeDiscounts panel(dm, pedido);
              EXPECT_FALSE(panel.addItemPercent(QStringLiteral("QB-CALCULO-OUTRO-999"), QString(), 7));
              EXPECT_FALSE(panel.clearPending());
          },
          [](TypedOrder &) {}, false}});
}


// An order of 5,00 off its whole value, calculated, loses every item in the item list (040): all at
// once, or one by one. Without items it holds at once what "Calculo do pedido" gives an order
// without items (nothing less its discount in value: -5,00, with that discount), never its old
// value, and gives back the stock its items took; the next start leaves it so.
TEST_F(LeftOrdersTest, AnOrderTheItemListLeavesWithoutItemsHoldsItsDiscountInValueAtOnce)
{
    const int manufacturer = 8;
    setPosition15(manufacturer, QLatin1Char('S'));
    RealisticOrder order = smallOrder(manufacturer);
    order.valueDiscount = QStringLiteral("5,00");
    const struct {
        const char *how;
        std::function<void(OrderItemList &list)> remove;
    } ways[] = {{"all at once", [](OrderItemList &list) { list.deleteAllItems(); }},
                {"one by one",
                 [](OrderItemList &list) {
                     for (const ListedItem &item : list.items())
                         list.deleteItem(item);
                 }}};
    TypedOrder none = typedOf(order, false, QLatin1Char('0'));
    none.items.clear();
    const FiguresByHand hand = figuresByHand(none);
    ASSERT_EQ(headerOf(hand), (HeaderFigures{-50000, 50000, 0, 0}));
    QList<int> emptied;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        const int pedido = installation().addTypedOrder(order);
        calculate(pedido);
        ASSERT_EQ(stockTaken(pedido), std::make_pair(qint64{60000}, 3));
        setPosition15(manufacturer, QLatin1Char('0'));
        OrderItemList list(dm(), pedido);
        way.remove(list);
        EXPECT_EQ(stored(pedido), headerOf(hand));
        EXPECT_EQ(pieces(pedido), QStringLiteral("0.0000"));
        EXPECT_EQ(stockTaken(pedido), std::make_pair(qint64{0}, 0));
        emptied << pedido;
        setPosition15(manufacturer, QLatin1Char('S'));
    }
    endAndStart();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    for (const int pedido : emptied)
        EXPECT_EQ(stored(pedido), headerOf(hand)) << pedido;
}


// Two more programs run on the same databases. In one, a user is on order `held` in the order
// window, between a step typed in its cascade panel and the calculation; the other did the same
// on order `abandoned` and then died, its mark left behind. This computer's start calculates only
// the abandoned order and names only it; a switch change here leaves the held order to its user
// too, whose calculation then stores it by the switches in place; once that program has ended, a
// start finds nothing left.
TEST_F(LeftOrdersTest, AnOrderAnotherRunningProgramHoldsIsLeftToItsUser)
{
    const int manufacturer = 9;
    setPosition15(manufacturer, QLatin1Char('0'));
    RealisticOrder order = smallOrder(manufacturer);
    const int held = installation().addTypedOrder(order);
    const int abandoned = installation().addTypedOrder(order);
    calculate(held);
    calculate(abandoned);
    const auto onAnotherComputer = [this](int pedido) {
        auto program = std::make_unique<TDMTab>();
        program->useDatabasesIn(databasesFolder());
        // Its order window takes the order and its final screen's panel gets one step more.
        OrderInUseMark(*program).MarcaPedidoEmUso(pedido);
        CascadeDiscounts(*program, pedido).addOrderPercent(3);
        return program;
    };
    std::unique_ptr<TDMTab> other = onAnotherComputer(held);
    std::unique_ptr<TDMTab> dead = onAnotherComputer(abandoned);
    // It dies: its connections go, its mark stays.
    dead.reset();
    for (const int pedido : {held, abandoned}) {
        ASSERT_TRUE(waitsForCalculation(pedido)) << pedido;
        ASSERT_EQ(value(QStringLiteral("select SEL from CAPPED where PEDIDO = :PEDIDO"), {{QStringLiteral("PEDIDO"), pedido}}),
                  QStringLiteral("U"));
    }
    order.orderCascade = {10, 5, 3};

    endAndStart();
    EXPECT_EQ(ui.messages, QStringList{calculatedNotice({abandoned})});
    EXPECT_EQ(stored(abandoned), headerOf(byHand(order, false, QLatin1Char('0'))));
    EXPECT_EQ(stockTaken(abandoned), std::make_pair(qint64{60000}, 3));
    EXPECT_TRUE(waitsForCalculation(held));

    setPosition15(manufacturer, QLatin1Char('S'));
    EXPECT_TRUE(waitsForCalculation(held));
    EXPECT_EQ(stored(abandoned), headerOf(byHand(order, false, QLatin1Char('S'))));

    // Its user calculates it, by the switches the order window reads then, and leaves it.
    CalculationRequest request;
    request.parEmp = readManufacturerFlags(*other, manufacturer).text();
    request.recalculation = RecalculationInput::ofOrder(held, calculationSwitches(request.parEmp));
    request.remark = QStringLiteral(".");
    ASSERT_TRUE(OrderCalculation(*other, m_folder.path()).CalPedIDOClick(request).done);
    OrderInUseMark(*other).LiberaPedidoEmUso(held);
    other.reset();
    const FiguresByHand hand = byHand(order, false, QLatin1Char('S'));
    EXPECT_EQ(stored(held), headerOf(hand));
    EXPECT_EQ(unitPrices(held), unitPricesOf(hand));
    EXPECT_EQ(stockTaken(held), std::make_pair(qint64{60000}, 3));

    endAndStart();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
}

} // namespace repquib::testing
