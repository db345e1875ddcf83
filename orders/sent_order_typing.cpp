#include "orders/sent_order_typing.h"

#include "data/statement.h"
#include "orders/money_text.h"
#include "orders/order_working_out.h"
#include "platform/shown_number.h"

#include <QStringList>

#include <cmath>

namespace repquib {

namespace {

// Every setting a sender may have: the order's cascade off the order's value or on the items,
// or the order valued at its typed prices with their taxes; line totals of two decimals or four.
std::vector<OrderCalculationSwitches> senderSettings()
{
    std::vector<OrderCalculationSwitches> settings;
    for (const bool fourDecimals : {false, true}) {
        settings.push_back({.discountOnItems = false, .typedPriceWithTaxes = false, .fourDecimalLines = fourDecimals});
        settings.push_back({.discountOnItems = true, .typedPriceWithTaxes = false, .fourDecimalLines = fourDecimals});
        settings.push_back({.discountOnItems = false, .typedPriceWithTaxes = true, .fourDecimalLines = fourDecimals});
    }
    return settings;
}

// The typing under one way a sender's setting may count the unit prices: the discounts in value
// per unit under which the setting gives each unit price the sender stored, an item that holds one
// keeping it, and the lines worked out under the setting. The decimals of the line totals change
// no line, only the total (pricingOf): each way is weighed once.
struct PricedTyping {
    bool found = false;                  // false when a discount would fall below 0 (the price
                                         // stored lies above what was typed)
    std::vector<double> discounts;       // each item's discount in value per unit
    std::vector<RecalculatedItem> lines; // without their discount texts
    bool linesAgree = false;             // each the unit price the sender stored
};

// Each item's own cascade, found once for every way of counting that is weighed.
std::vector<const std::vector<double> *> itemCascadesOf(const TypedOrder &order)
{
    std::vector<const std::vector<double> *> cascades;
    cascades.reserve(order.items.size());
    for (const TypedItem &item : order.items)
        cascades.push_back(&order.cascadeOf(item));
    return cascades;
}

PricedTyping pricedUnder(const TypedOrder &received, const std::vector<const std::vector<double> *> &cascades,
                         const SentFigures &sent, const OrderCalculationSwitches &setting)
{
    PricedTyping priced;
    priced.discounts.reserve(received.items.size());
    priced.lines.reserve(received.items.size());
    for (std::size_t i = 0; i < received.items.size(); ++i) {
        StoredItemValues typed = received.items[i].typed;
        RecalculatedItem line = recalculateItemFigures(typed, *cascades[i], received.orderCascade, setting);
        if (typed.valueDiscountPerUnit == 0.0 && !sentAmountAgrees(sent.unitPrices[i], line.unitPrice)) {
            typed.valueDiscountPerUnit = roundMoney(line.unitPrice - sent.unitPrices[i]);
            if (typed.valueDiscountPerUnit < 0)
                return priced;
            line = recalculateItemFigures(typed, *cascades[i], received.orderCascade, setting);
        }
        priced.discounts.push_back(typed.valueDiscountPerUnit);
        priced.lines.push_back(std::move(line));
    }
    priced.found = true;
    priced.linesAgree = true;
    for (std::size_t i = 0; i < priced.lines.size() && priced.linesAgree; ++i)
        priced.linesAgree = sentAmountAgrees(sent.unitPrices[i], priced.lines[i].unitPrice);
    return priced;
}

void takeDiscounts(TypedOrder &order, const std::vector<double> &discounts)
{
    for (std::size_t i = 0; i < order.items.size(); ++i)
        order.items[i].typed.valueDiscountPerUnit = discounts[i];
}

// The decimals of the line totals change no unit price, only how the lines add up: settings that
// differ in them alone type an order alike.
int pricingOf(const OrderCalculationSwitches &setting)
{
    return (setting.discountOnItems ? 1 : 0) + (setting.typedPriceWithTaxes ? 2 : 0);
}

// Typed data that give back every figure the sender stated; where there are none, the order as it
// came, to keep them.
SentTyping typedAnew(const TypedOrder &received, const SentFigures &sent, const OrderCalculationSwitches &here)
{
    if (std::optional<TypedOrder> typed = exactRetyping(received, sent, here))
        return SentTyping{std::move(*typed), true, false, false, 0, std::nullopt};
    // The lines hold by their least typed prices; the figures stay the sender's.
    std::optional<TypedOrder> least = leastPriceTyping(received, sent, here);
    const double hereTotal = least ? workOutOrderFigures(*least, here).totals.valorPedido : 0;
    const bool linesKept = least.has_value();
    return SentTyping{linesKept ? std::move(*least) : received, false, true, linesKept, hereTotal, std::nullopt};
}

} // namespace

SentFigures sentFiguresOf(const TypedOrder &received, double storedTotal)
{
    SentFigures sent;
    sent.total = storedTotal;
    sent.unitPrices.reserve(received.items.size());
    for (const TypedItem &item : received.items)
        sent.unitPrices.push_back(item.storedUnitPrice);
    return sent;
}

SentFigures sentFiguresOf(const TypedOrder &received, double storedTotal, double storedDiscount, double storedIpi,
                          double storedSt)
{
    SentFigures sent = sentFiguresOf(received, storedTotal);
    sent.discount = storedDiscount;
    sent.ipi = storedIpi;
    sent.st = storedSt;
    return sent;
}

SentTyping typingOfSentOrder(const TypedOrder &received, const SentFigures &sent, const OrderCalculationSwitches &here)
{
    const std::vector<const std::vector<double> *> cascades = itemCascadesOf(received);
    // The order as typed, made whole: each way of counting that fits lends it its discounts to be
    // added up.
    SentTyping typing{received, false, false, false, 0, std::nullopt};
    const std::vector<double> *found = nullptr;
    bool agree = true;
    std::optional<PricedTyping> priced[4];
    for (const OrderCalculationSwitches &setting : senderSettings()) {
        std::optional<PricedTyping> &weighed = priced[pricingOf(setting)];
        if (!weighed)
            weighed = pricedUnder(received, cascades, sent, setting);
        if (!weighed->found || !weighed->linesAgree)
            continue;
        takeDiscounts(typing.typed, weighed->discounts);
        const double total = workOutTotals(typing.typed, weighed->lines, setting, typing.typed.valueDiscount).valorPedido;
        if (!sentTotalAgrees(sent.total, total))
            continue;
        if (!found)
            found = &weighed->discounts;
        else if (*found != weighed->discounts)
            agree = false;
    }
    if (!found || !agree)
        return typedAnew(received, sent, here);
    takeDiscounts(typing.typed, *found);
    // The lines under this computer's switches are those of its way of counting, where that way
    // found the same discounts.
    std::optional<PricedTyping> &underHere = priced[pricingOf(here)];
    if (underHere && underHere->found && underHere->discounts == *found)
        typing.linesHere = std::move(underHere->lines);
    return typing;
}

SentTypingChange sentTypingChange(const StoredItemValues &received, const StoredItemValues &typed)
{
    if (typed.typedPrice != received.typedPrice || typed.discountPercent != received.discountPercent)
        return SentTypingChange::TypedPrice;
    if (typed.valueDiscountPerUnit != received.valueDiscountPerUnit)
        return SentTypingChange::ValueDiscount;
    return SentTypingChange::None;
}

QStringList droppedItemCascades(const TypedOrder &received, const SentTyping &typing)
{
    QStringList dropped;
    for (auto it = received.itemCascades.cbegin(); it != received.itemCascades.cend(); ++it) {
        if (!typing.typed.itemCascades.contains(it.key()))
            dropped << it.key();
    }
    return dropped;
}

bool droppedOrderCascade(const TypedOrder &received, const SentTyping &typing)
{
    return typing.typed.orderCascade.empty() && !received.orderCascade.empty();
}

void storeSentTyping(FbConnection &main, const TypedOrder &received, const SentTyping &typing)
{
    std::optional<Statement> valueDiscount;
    std::optional<Statement> typedPrice;
    for (std::size_t i = 0; i < received.items.size(); ++i) {
        const StoredItemValues &after = typing.typed.items[i].typed;
        const QVariantList &key = received.items[i].key;
        switch (sentTypingChange(received.items[i].typed, after)) {
        case SentTypingChange::None:
            break;
        case SentTypingChange::TypedPrice:
            if (!typedPrice)
                typedPrice.emplace(main, QStringLiteral(
                    "update IMPPED set VALORDIGITADO = ?, PERCDES = ?, VALDES = ? where PEDIDO = ? and FORNECEDOR = ? "
                    "and CLASSE = ? and SEQUSUARIO = ? and COR = ? and SEQ = ?"));
            typedPrice->exec(QVariantList{after.typedPrice, after.discountPercent, after.valueDiscountPerUnit} + key);
            break;
        case SentTypingChange::ValueDiscount:
            if (!valueDiscount)
                valueDiscount.emplace(main, QStringLiteral(
                    "update IMPPED set VALDES = ? where PEDIDO = ? and FORNECEDOR = ? and CLASSE = ? "
                    "and SEQUSUARIO = ? and COR = ? and SEQ = ?"));
            valueDiscount->exec(QVariantList{after.valueDiscountPerUnit} + key);
            break;
        }
    }
    // An item that dropped its own discounts drops its cascade rows; an order whose cascade would
    // take its items' prices whole drops its cascade.
    for (const QString &cascade : droppedItemCascades(received, typing)) {
        const auto [product, colour] = TypedOrder::productAndColourOf(cascade);
        Statement(main, QStringLiteral("delete from PERMUL where PEDIDO = ? and PRODUTO = ? and COR = ?"))
            .exec({received.pedido, product, colour});
    }
    if (droppedOrderCascade(received, typing))
        Statement(main, QStringLiteral("delete from PERMULFIN where PEDIDO = ?")).exec({received.pedido});
    // The order's discount in value, where the total called for another.
    if (typing.typed.valueDiscount != received.valueDiscount)
        Statement(main, QStringLiteral("update CAPPED set VALDESDIG = ? where PEDIDO = ?"))
            .exec({typing.typed.valueDiscount, received.pedido});
}

QString keptAsSentNotice(const QList<KeptAsSent> &orders)
{
    if (orders.isEmpty())
        return {};
    QStringList named;
    for (const KeptAsSent &order : orders)
        named << QStringLiteral("%1 (REMETENTE %2, CALCULADO AQUI %3)")
                     .arg(order.pedido)
                     .arg(shownNumber(order.sentTotal, 2), shownNumber(order.hereTotal, 2));
    return QStringLiteral("PEDIDOS QUE NÃO TRAZEM O QUE FOI DIGITADO E FICARAM COM OS VALORES DO REMETENTE, QUE O CÁLCULO "
                          "DAQUI NÃO REFAZ - CONFIRA: ")
        + named.join(QStringLiteral(", "));
}

QString receivedAsSentNotice(const QList<int> &orders)
{
    if (orders.isEmpty())
        return {};
    QStringList numbers;
    for (const int pedido : orders)
        numbers << QString::number(pedido);
    return QStringLiteral("PEDIDOS QUE NÃO TRAZEM O QUE FOI DIGITADO (PREÇO DIGITADO OU DESCONTO EM VALOR DO ITEM) E "
                          "FICARAM COM OS PREÇOS DO REMETENTE - CONFIRA: ")
        + numbers.join(QStringLiteral(", "));
}

} // namespace repquib
