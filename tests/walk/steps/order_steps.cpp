// The order window (037) and its item list (040): an order typed and calculated, an order left
// between its item saves and its calculation, changes of an order's items and cascades, a copy.
#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/cascade_discount.h"
#include "orders/order_copy.h"
#include "order_items/order_item_list.h"
#include "tests/walk/installation.h"
#include "tests/walk/steps/order_typing.h"
#include "tests/walk/steps/order_window.h"
#include "tests/walk/steps/step_helpers.h"
#include "tests/walk/world.h"

#include <algorithm>
#include <numeric>

namespace repquib::testing::walk {

namespace {

QString newRemark(StepContext &context, int serial)
{
    return QStringLiteral("W%1 ").arg(serial, 4, 10, QLatin1Char('0')) + wordsOf(drawScript(context.random), context.random, 3);
}

// The header and items of a new order for a client of this computer; nothing when it has none.
// Its items saved, its calculation still to come.
std::optional<OpenOrder> typeOrder(StepContext &context)
{
    Stored &stored = context.here.stored();
    const std::vector<HeldClient> clients = pickableClients(context, stored);
    if (clients.empty())
        return std::nullopt;
    const HeldClient &held = clients[static_cast<std::size_t>(context.random.pick(clients))];
    ModelOrder order;
    order.manufacturer = context.random.uniform(1, 4);
    const std::vector<Stored::Product> products = stored.products(order.manufacturer);
    const int serial = context.model.nextSerial();
    order.remark = newRemark(context, serial);
    order.tag = tagOf(order.remark);
    order.person = held.person->id;
    order.salesPerson = held.client.salesPerson != 0 ? held.client.salesPerson : salesPersonOf(context.site());
    order.origin = context.site();
    // Now and then an order taken on paper weeks ago, typed with its own date.
    WalkRandom dated = sideRandom(context, 2);
    order.date = context.world.now().date().addDays(dated.chance(20) ? -dated.uniform(1, 90) : 0);
    order.mustBeAt.insert(context.site());
    TDMTab &dm = context.here.dm();
    const int pedido = storeHeader(dm, order, held.client.code);
    std::vector<int> pool(products.size());
    for (std::size_t i = 0; i < pool.size(); ++i)
        pool[i] = static_cast<int>(i);
    OrderVersion version;
    const int itemCount = std::min<int>(context.random.uniform(1, 4), static_cast<int>(pool.size()));
    for (int i = 0; i < itemCount; ++i) {
        const int at = context.random.uniform(i, static_cast<int>(pool.size()) - 1);
        std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(at)]);
        const Stored::Product &product = products[static_cast<std::size_t>(pool[static_cast<std::size_t>(i)])];
        const ItemVersion item = drawItem(context.random, product);
        saveItem(dm, pedido, order.manufacturer, item, product);
        version.items.push_back(item);
        see(context, QStringLiteral("item saved: ") + itemText(item));
    }
    if (context.random.chance(40)) {
        for (int step = context.random.uniform(1, 3); step > 0; --step) {
            version.orderCascade.push_back(drawCascadeStep(context.random));
            addOrderCascadeStep(dm, pedido, version.orderCascade.back());
        }
    }
    order.versions.push_back(version);
    const ModelOrder &added = context.model.addOrder(order);
    see(context, QStringLiteral("order %1 typed as %2 for client %3, manufacturer %4 (%5), %6")
                     .arg(added.tag)
                     .arg(pedido)
                     .arg(held.client.code)
                     .arg(order.manufacturer)
                     .arg(context.model.switches(context.site(), order.manufacturer), orderTermsText(version)));
    return OpenOrder{added.id, pedido};
}

// What the window open on this computer holds of an order: its rows here. An order's versions are
// its history on every computer, and another computer's copy may have been changed since.
OrderVersion typedHere(StepContext &context, int pedido)
{
    return context.here.stored().typed(pedido);
}

void calculateOpen(StepContext &context, const OpenOrder &open)
{
    ModelOrder &order = *context.model.order(open.order);
    OrderVersion version = typedHere(context, open.pedido);
    if (context.random.chance(20)) {
        version.valueDiscount = context.random.uniform(1, 5000) * qint64(100);
        storeOrderValueDiscount(context.here.dm(), open.pedido, version.valueDiscount);
        order.versions.push_back(version);
    }
    calculateOrder(context.here.dm(), open.pedido, order.manufacturer, version.valueDiscount, order.remark);
    context.model.open(context.site()).reset();
    see(context, QStringLiteral("order %1 calculated").arg(order.tag));
}

StepOutcome typeAndCalculate(StepContext &context)
{
    const std::optional<OpenOrder> open = typeOrder(context);
    if (!open)
        return StepOutcome::NothingToDo;
    context.model.open(context.site()) = open;
    calculateOpen(context, *open);
    return StepOutcome::Done;
}

// The order's cascade changed on its panel after the items were saved (which leaves the header
// at 0 and 0 until the calculation).
void changeOrderCascade(StepContext &context, int pedido, OrderVersion &version)
{
    CascadeDiscounts cascades(context.here.dm(), pedido);
    const std::vector<SeqPercent> rows = cascades.orderRows();
    if (rows.size() != version.orderCascade.size())
        throw StepFailure(QStringLiteral("the cascade panel of order %1 shows %2 steps where %3 were typed")
                              .arg(pedido)
                              .arg(rows.size())
                              .arg(version.orderCascade.size()));
    if (!rows.empty() && context.random.chance(40)) {
        const int at = context.random.pick(rows);
        cascades.deleteOrderRow(rows[static_cast<std::size_t>(at)].seq);
        version.orderCascade.erase(version.orderCascade.begin() + at);
    } else {
        version.orderCascade.push_back(drawCascadeStep(context.random));
        addOrderCascadeStep(context.here.dm(), pedido, version.orderCascade.back());
    }
    see(context, QStringLiteral("order %1's cascade panel: %2").arg(pedido).arg(orderTermsText(version)));
}

// One change in the item list (040), which prices the items again but leaves the header.
void changeInItemList(StepContext &context, int pedido, OrderVersion &version)
{
    OrderItemList list(context.here.dm(), pedido);
    const std::vector<ListedItem> items = list.items();
    if (items.empty() || items.size() != version.items.size())
        throw StepFailure(QStringLiteral("the item list of order %1 shows %2 items where %3 were saved")
                              .arg(pedido)
                              .arg(items.size())
                              .arg(version.items.size()));
    const std::size_t at = static_cast<std::size_t>(context.random.pick(items));
    const ListedItem &listed = items[at];
    ItemVersion &item = version.items[at];
    const QString where = QStringLiteral("item list of order %1, item %2: ").arg(pedido).arg(listed.item);
    const int change = context.random.uniform(0, 4);
    if (change == 0 && items.size() > 1) {
        list.deleteItem(listed);
        see(context, where + QStringLiteral("deleted (") + itemText(item) + QLatin1Char(')'));
        version.items.erase(version.items.begin() + static_cast<std::ptrdiff_t>(at));
        return;
    }
    if (change == 1) {
        item.typed.cascade.push_back(drawCascadeStep(context.random));
        list.addStep(listed, static_cast<double>(item.typed.cascade.back()) / 10000);
        see(context, where + QStringLiteral("step added: ") + itemText(item));
        return;
    }
    if (change == 2 && !item.typed.cascade.empty()) {
        const std::vector<PerMulRow> steps = list.itemSteps(listed);
        const int step = context.random.pick(steps);
        list.deleteStep(steps[static_cast<std::size_t>(step)]);
        item.typed.cascade.erase(item.typed.cascade.begin() + step);
        list.pricing().recalculate();
        see(context, where + QStringLiteral("step deleted: ") + itemText(item));
        return;
    }
    if (change == 3) {
        item.typed.price = context.random.uniform64(10000, 3000000);
        if (!list.updateCell(listed.item, QStringLiteral("VALORDIGITADO"), typedNumber(item.typed.price)))
            throw StepFailure(QStringLiteral("the item list refused a price"));
    } else if (!item.tipo.isEmpty()) {
        const int size = context.random.uniform(0, 7);
        const qint64 pieces = context.random.uniform(1, 300) * qint64(10000);
        // A size typed says what goes from then on: the item's quantity is what its sizes add up
        // to, on an item a load carried short of its sizes as on any other.
        item.sizes[static_cast<std::size_t>(size)] = pieces;
        item.typed.quantity = std::accumulate(item.sizes.begin(), item.sizes.end(), qint64(0));
        if (!list.updateCell(listed.item, QStringLiteral("T%1").arg(size + 1), typedNumber(pieces)))
            throw StepFailure(QStringLiteral("the item list refused a size"));
        list.sumQuantity(listed.item);
    } else {
        item.typed.quantity = context.random.uniform(1, 500) * qint64(10000);
        if (!list.updateCell(listed.item, QStringLiteral("QTDTOTAL"), typedNumber(item.typed.quantity)))
            throw StepFailure(QStringLiteral("the item list refused a quantity"));
        list.sumQuantity(listed.item);
    }
    list.pricing().recalculate();
    see(context, where + QStringLiteral("typed over: ") + itemText(item));
}

// An order typed but not calculated: the window stays open on it, its cascade maybe changed
// after its items were saved.
StepOutcome beginOrder(StepContext &context)
{
    // The order open in the window is calculated before the window takes another.
    finishOpenOrder(context);
    const std::optional<OpenOrder> open = typeOrder(context);
    if (!open)
        return StepOutcome::NothingToDo;
    if (context.random.chance(50)) {
        ModelOrder &order = *context.model.order(open->order);
        OrderVersion version = typedHere(context, open->pedido);
        changeOrderCascade(context, open->pedido, version);
        order.versions.push_back(version);
    }
    context.model.open(context.site()) = open;
    return StepOutcome::Done;
}

// More typing on the order open in the window: an item, its cascade, the item list.
StepOutcome continueOrder(StepContext &context)
{
    const std::optional<OpenOrder> open = context.model.open(context.site());
    if (!open)
        return StepOutcome::NothingToDo;
    ModelOrder &order = *context.model.order(open->order);
    OrderVersion version = typedHere(context, open->pedido);
    const int what = context.random.uniform(0, 2);
    if (what == 0) {
        Stored &stored = context.here.stored();
        const std::vector<Stored::Product> products = stored.products(order.manufacturer);
        std::vector<Stored::Product> unused;
        for (const Stored::Product &product : products) {
            if (std::none_of(version.items.begin(), version.items.end(),
                             [&](const ItemVersion &item) { return item.productCode == product.code; }))
                unused.push_back(product);
        }
        if (unused.empty())
            return StepOutcome::NothingToDo;
        const Stored::Product &product = unused[static_cast<std::size_t>(context.random.pick(unused))];
        const ItemVersion item = drawItem(context.random, product);
        saveItem(context.here.dm(), open->pedido, order.manufacturer, item, product);
        version.items.push_back(item);
    } else if (what == 1) {
        changeOrderCascade(context, open->pedido, version);
    } else {
        changeInItemList(context, open->pedido, version);
    }
    order.versions.push_back(version);
    return StepOutcome::Done;
}

StepOutcome calculate(StepContext &context)
{
    const std::optional<OpenOrder> open = context.model.open(context.site());
    if (!open)
        return StepOutcome::NothingToDo;
    calculateOpen(context, *open);
    return StepOutcome::Done;
}

// An order of this computer without a posting opened again and changed in its item list or its
// cascade panel; calculated, or left open.
StepOutcome changeOrder(StepContext &context)
{
    if (const std::optional<OpenOrder> open = context.model.open(context.site()))
        calculateOpen(context, *open);
    Stored &stored = context.here.stored();
    const std::vector<HeldOrder> orders = heldOrders(context, stored);
    if (orders.empty())
        return StepOutcome::NothingToDo;
    const HeldOrder &held = orders[static_cast<std::size_t>(context.random.pick(orders))];
    OrderVersion version = stored.typed(held.stored.pedido);
    if (version.items.empty())
        return StepOutcome::NothingToDo;
    if (context.random.chance(60))
        changeInItemList(context, held.stored.pedido, version);
    else
        changeOrderCascade(context, held.stored.pedido, version);
    held.order->versions.push_back(version);
    const OpenOrder open{held.order->id, held.stored.pedido};
    context.model.open(context.site()) = open;
    see(context, QStringLiteral("order %1 (%2) changed").arg(held.order->tag).arg(held.stored.pedido));
    if (context.random.chance(70))
        calculateOpen(context, open);
    return StepOutcome::Done;
}

// "COPIAR O PEDIDO": a calculated order copied for a client, with a remark of its own.
StepOutcome copyOrder(StepContext &context)
{
    finishOpenOrder(context);
    Stored &stored = context.here.stored();
    std::vector<HeldOrder> orders = heldOrders(context, stored);
    std::erase_if(orders, [](const HeldOrder &held) { return held.stored.figures[0] == 0 && held.stored.figures[4] == 0; });
    const std::vector<HeldClient> clients = pickableClients(context, stored);
    if (orders.empty() || clients.empty())
        return StepOutcome::NothingToDo;
    const HeldOrder &source = orders[static_cast<std::size_t>(context.random.pick(orders))];
    const HeldClient &client = clients[static_cast<std::size_t>(context.random.pick(clients))];
    ModelOrder copy;
    const int serial = context.model.nextSerial();
    copy.remark = newRemark(context, serial);
    copy.tag = tagOf(copy.remark);
    copy.person = client.person->id;
    copy.manufacturer = source.stored.manufacturer;
    copy.salesPerson = source.stored.salesPerson;
    copy.origin = context.site();
    copy.date = source.stored.date;
    copy.mustBeAt.insert(context.site());
    // The copy takes the source's items and cascades as stored; the discount in value on the
    // whole order is left for the user to type again. It is a new order of what was ordered: an
    // item with sizes counts them, whatever a load carried of the source's (the load belongs to
    // the source's delivery).
    OrderVersion version = stored.typed(source.stored.pedido);
    version.valueDiscount = 0;
    for (ItemVersion &item : version.items) {
        if (!item.tipo.isEmpty())
            item.typed.quantity = std::accumulate(item.sizes.begin(), item.sizes.end(), qint64(0));
    }
    copy.versions.push_back(version);
    const QString sourceTag = source.order->tag;
    const OrderCopyResult result = OrderCopy(context.here.dm())
                                       .copy(source.stored.pedido, source.stored.manufacturer, client.client.code,
                                             client.client.situation, copy.remark);
    if (!result.done) {
        see(context, QStringLiteral("copy refused: ") + result.refusal);
        return StepOutcome::NothingToDo;
    }
    const ModelOrder &added = context.model.addOrder(copy);
    see(context, QStringLiteral("order %1 copied from %2 as %3").arg(added.tag, sourceTag).arg(result.pedido));
    // The copy is left uncalculated in the window, which cannot be left before it is calculated.
    const OpenOrder open{added.id, result.pedido};
    context.model.open(context.site()) = open;
    if (context.random.chance(70))
        calculateOpen(context, open);
    return StepOutcome::Done;
}

} // namespace

void finishOpenOrder(StepContext &context)
{
    if (const std::optional<OpenOrder> open = context.model.open(context.site()))
        calculateOpen(context, *open);
}

std::vector<StepKind> orderSteps()
{
    const std::vector<Site> everywhere{Site::A, Site::B, Site::C};
    return {
        {.name = "order.type", .weight = 16, .sites = everywhere, .run = typeAndCalculate},
        {.name = "order.begin", .weight = 5, .sites = everywhere, .run = beginOrder, .inOrderWindow = true},
        {.name = "order.more", .weight = 5, .sites = everywhere, .run = continueOrder, .inOrderWindow = true},
        {.name = "order.calculate", .weight = 4, .sites = everywhere, .run = calculate, .inOrderWindow = true},
        {.name = "order.change", .weight = 6, .sites = everywhere, .run = changeOrder, .inOrderWindow = true},
        {.name = "order.copy", .weight = 2, .sites = everywhere, .run = copyOrder, .inOrderWindow = true},
    };
}

} // namespace repquib::testing::walk
