#include "orders/sent_order_typing.h"

#include "data/statement.h"
#include "orders/money_text.h"
#include "orders/order_working_out.h"

#include <QStringList>

#include <cmath>

namespace repquib {

namespace {

// Whether an amount that may have travelled as a single-precision number (the packets carry
// them so: 24 bits, about seven digits) is the one worked out here to four decimals.
bool sentAmountAgrees(double sent, double workedOut)
{
    return std::fabs(sent - workedOut) <= 0.0001 + std::fabs(workedOut) * 2.5e-7;
}

bool sentTotalAgrees(double sent, double workedOut)
{
    return std::fabs(sent - workedOut) <= 0.01 + std::fabs(sent) * 2.5e-7;
}

bool sameSetting(const OrderCalculationSwitches &a, const OrderCalculationSwitches &b)
{
    return a.discountOnItems == b.discountOnItems && a.typedPriceWithTaxes == b.typedPriceWithTaxes
        && a.fourDecimalLines == b.fourDecimalLines;
}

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

// The discounts in value per unit under which the setting gives each unit price the sender
// stored, an item that holds one keeping it; none when one would fall below 0 (the price stored
// lies above what was typed) or the total does not come out.
std::optional<std::vector<double>> valueDiscountsUnder(const TypedOrder &received, const SentFigures &sent,
                                                       const OrderCalculationSwitches &setting)
{
    TypedOrder order = received;
    std::vector<double> discounts;
    discounts.reserve(order.items.size());
    for (std::size_t i = 0; i < order.items.size(); ++i) {
        StoredItemValues &typed = order.items[i].typed;
        if (typed.valueDiscountPerUnit == 0.0) {
            const double before =
                recalculateItem(typed, order.cascadeOf(order.items[i]), order.orderCascade, setting).unitPrice;
            if (!sentAmountAgrees(sent.unitPrices[i], before)) {
                typed.valueDiscountPerUnit = roundMoney(before - sent.unitPrices[i]);
                if (typed.valueDiscountPerUnit < 0)
                    return std::nullopt;
            }
        }
        discounts.push_back(typed.valueDiscountPerUnit);
    }
    const WorkedOutOrder worked = workOutOrder(order, setting);
    for (std::size_t i = 0; i < order.items.size(); ++i) {
        if (!sentAmountAgrees(sent.unitPrices[i], worked.lines[i].unitPrice))
            return std::nullopt;
    }
    if (!sentTotalAgrees(sent.total, worked.totals.valorPedido))
        return std::nullopt;
    return discounts;
}

// The unit price a typed price gives the item under the setting, without a discount in value.
double unitPriceOf(StoredItemValues item, double typedPrice, const std::vector<double> &itemCascade,
                   const std::vector<double> &orderCascade, const OrderCalculationSwitches &setting)
{
    item.typedPrice = typedPrice;
    item.valueDiscountPerUnit = 0;
    return recalculateItem(item, itemCascade, orderCascade, setting).unitPrice;
}

// The least typed price of four decimals from which the item's own discounts, the order's cascade
// where the setting puts it on the items, and its taxes where the setting counts them in its unit
// price, reach the unit price the sender stored; what it passes it by is the item's discount in
// value per unit. False when no typed price reaches it (its discounts take it all).
bool typeFromUnitPrice(StoredItemValues &item, double unitPrice, const std::vector<double> &itemCascade,
                       const std::vector<double> &orderCascade, const OrderCalculationSwitches &setting)
{
    constexpr double kStep = 0.0001;
    const auto priceOf = [&](double typed) { return unitPriceOf(item, typed, itemCascade, orderCascade, setting); };
    const auto reaches = [&](double typed) { return priceOf(typed) >= unitPrice - 0.00005; };
    // Each step of the calculation rounds to four decimals: a typed price twice the unit price
    // per share left of it is always enough, where any share is left.
    const double perUnit = priceOf(1.0) - priceOf(0.0);
    double high = perUnit > 0 ? roundMoney(std::max(0.0, unitPrice) / perUnit * 2 + 1) : 0.0;
    if (!reaches(high))
        return false;
    double low = 0;
    if (reaches(low)) {
        high = low;
    } else {
        // The least price that reaches it, in steps of a ten-thousandth: `low` never reaches,
        // `high` always does.
        while (high - low > kStep * 1.5) {
            const double middle = roundMoney(std::floor((low + high) / 2 / kStep) * kStep);
            if (middle <= low || middle >= high)
                break;
            (reaches(middle) ? high : low) = middle;
        }
    }
    item.typedPrice = high;
    item.valueDiscountPerUnit = std::max(0.0, roundMoney(priceOf(high) - unitPrice));
    return true;
}

// The order typed anew from the sender's unit prices under one setting the sender may have had:
// each item keeps its discounts and tax rates and takes the typed price that gives its unit price
// under that setting. An item no typed price gives it to drops its own discounts (its net unit
// price, without the taxes the setting counts in it, becomes its typed price), as all the items
// do when the order's cascade on the items would take it all.
TypedOrder retyped(const TypedOrder &received, const SentFigures &sent, const OrderCalculationSwitches &setting)
{
    TypedOrder order = received;
    static const std::vector<double> none;
    for (std::size_t i = 0; i < order.items.size(); ++i) {
        TypedItem &item = order.items[i];
        const double unitPrice = std::max(0.0, roundMoney(sent.unitPrices[i]));
        // A typed price that gives at least the unit price keeps it: what lies between them is the
        // item's discount in value per unit, which did not travel.
        if (item.typed.valueDiscountPerUnit == 0.0 && item.typed.typedPrice > 0) {
            const double fromTyped =
                unitPriceOf(item.typed, item.typed.typedPrice, order.cascadeOf(item), order.orderCascade, setting);
            if (fromTyped >= unitPrice - 0.00005) {
                item.typed.valueDiscountPerUnit = roundMoney(fromTyped - unitPrice);
                continue;
            }
        }
        item.typed.valueDiscountPerUnit = 0;
        if (typeFromUnitPrice(item.typed, unitPrice, order.cascadeOf(item), order.orderCascade, setting))
            continue;
        item.typed.discountPercent = 0;
        order.itemCascades.remove(TypedOrder::cascadeKey(item.cascadeProduct, item.cascadeColour));
        if (!typeFromUnitPrice(item.typed, unitPrice, none, order.orderCascade, setting)) {
            order.orderCascade.clear();
            typeFromUnitPrice(item.typed, unitPrice, none, none, setting);
        }
    }
    return order;
}

SentTyping retypedFromSentFigures(const TypedOrder &received, const SentFigures &sent,
                                  const OrderCalculationSwitches &here)
{
    // Under the setting the sender may have had whose total comes out (this computer's first);
    // where none does, the lines hold, under this computer's setting.
    std::vector<OrderCalculationSwitches> settings{here};
    for (const OrderCalculationSwitches &setting : senderSettings()) {
        if (!sameSetting(setting, here))
            settings.push_back(setting);
    }
    for (const OrderCalculationSwitches &setting : settings) {
        TypedOrder typed = retyped(received, sent, setting);
        if (sentTotalAgrees(sent.total, workOutOrder(typed, setting).totals.valorPedido))
            return {std::move(typed), true};
    }
    return {retyped(received, sent, here), true};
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

SentTyping typingOfSentOrder(const TypedOrder &received, const SentFigures &sent, const OrderCalculationSwitches &here)
{
    std::optional<std::vector<double>> found;
    bool agree = true;
    for (const OrderCalculationSwitches &setting : senderSettings()) {
        std::optional<std::vector<double>> discounts = valueDiscountsUnder(received, sent, setting);
        if (!discounts)
            continue;
        if (!found)
            found = std::move(discounts);
        else if (*found != *discounts)
            agree = false;
    }
    if (!found || !agree)
        return retypedFromSentFigures(received, sent, here);
    SentTyping typing{received, false};
    for (std::size_t i = 0; i < typing.typed.items.size(); ++i)
        typing.typed.items[i].typed.valueDiscountPerUnit = (*found)[i];
    return typing;
}

void storeSentTyping(FbConnection &main, const TypedOrder &received, const SentTyping &typing)
{
    std::optional<Statement> valueDiscount;
    std::optional<Statement> typedPrice;
    for (std::size_t i = 0; i < received.items.size(); ++i) {
        const StoredItemValues &before = received.items[i].typed;
        const StoredItemValues &after = typing.typed.items[i].typed;
        const QVariantList &key = received.items[i].key;
        if (after.typedPrice != before.typedPrice || after.discountPercent != before.discountPercent) {
            if (!typedPrice)
                typedPrice.emplace(main, QStringLiteral(
                    "update IMPPED set VALORDIGITADO = ?, PERCDES = ?, VALDES = ? where PEDIDO = ? and FORNECEDOR = ? "
                    "and CLASSE = ? and SEQUSUARIO = ? and COR = ? and SEQ = ?"));
            typedPrice->exec(QVariantList{after.typedPrice, after.discountPercent, after.valueDiscountPerUnit} + key);
        } else if (after.valueDiscountPerUnit != before.valueDiscountPerUnit) {
            if (!valueDiscount)
                valueDiscount.emplace(main, QStringLiteral(
                    "update IMPPED set VALDES = ? where PEDIDO = ? and FORNECEDOR = ? and CLASSE = ? "
                    "and SEQUSUARIO = ? and COR = ? and SEQ = ?"));
            valueDiscount->exec(QVariantList{after.valueDiscountPerUnit} + key);
        }
    }
    // An item that dropped its own discounts drops its cascade rows; an order whose cascade would
    // take its items' prices whole drops its cascade.
    for (auto it = received.itemCascades.cbegin(); it != received.itemCascades.cend(); ++it) {
        if (typing.typed.itemCascades.contains(it.key()))
            continue;
        const auto [product, colour] = TypedOrder::productAndColourOf(it.key());
        Statement(main, QStringLiteral("delete from PERMUL where PEDIDO = ? and PRODUTO = ? and COR = ?"))
            .exec({received.pedido, product, colour});
    }
    if (typing.typed.orderCascade.empty() && !received.orderCascade.empty())
        Statement(main, QStringLiteral("delete from PERMULFIN where PEDIDO = ?")).exec({received.pedido});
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
