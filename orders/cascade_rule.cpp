#include "orders/cascade_rule.h"

#include "orders/money_text.h"

namespace repquib {

namespace {

double share(double percent, double base)
{
    return roundMoney(percent / 100.0 * base);
}

// IPI and ST fall on the typed unit price, whatever discount the item then gets: a
// discount in value and a percentage of the same amount are taxed alike. A price typed
// below the reference is kept as typed (item_price_fields.h), so it is taxed as the
// price charged.
double taxBasePerUnit(double typedPrice)
{
    return roundMoney(typedPrice);
}

} // namespace

bool countsTypedPriceWithTaxes(const QString &manufacturerFlags)
{
    return manufacturerFlags.mid(14, 1) == QLatin1String("1");
}

CascadeResult applyCascade(double value, const std::vector<double> &percents, double firstBaseReduction)
{
    CascadeResult result{value, 0.0};
    bool first = true;
    for (const double percent : percents) {
        if (percent == 0.0)
            continue;
        const double base = first ? roundMoney(result.value - firstBaseReduction) : result.value;
        first = false;
        const double amount = share(percent, base);
        result.value = roundMoney(result.value - amount);
        result.discount = roundMoney(result.discount + amount);
    }
    return result;
}

QString cascadeText(const std::vector<double> &percents, CascadeTextStyle style)
{
    QString text;
    for (const double percent : percents) {
        if (percent == 0.0 && style != CascadeTextStyle::Percents)
            continue;
        text += plainNumberText(percent);
        text += style == CascadeTextStyle::Blanks ? QStringLiteral(" ") : QStringLiteral("% ");
    }
    return text;
}

ItemPriceResult calculateItemPrice(const ItemPriceInput &input, const ItemCascades &cascades)
{
    ItemPriceResult result;
    const double q = input.quantity;
    const double lineValueDiscount = roundMoney(input.valueDiscountPerUnit * q);

    double net = roundMoney(input.price);
    if (input.discountPercent != 0.0)
        net = roundMoney(net - share(input.discountPercent, net));
    const double taxBase = taxBasePerUnit(input.price);

    const std::vector<double> &steps = cascades.itemHasOwn ? cascades.item : cascades.templ;
    result.usedTemplate = !cascades.itemHasOwn;
    net = applyCascade(net, steps, lineValueDiscount).value;
    result.des = cascadeText(steps, CascadeTextStyle::Blanks);

    result.valLiqFin = applyCascade(net, cascades.order).value;
    // With the order cascade on the items the item shows its net unit price, which the
    // discount in value lowers as the order's calculation lowers it.
    result.valLiq = input.discountOnItems ? roundMoney(result.valLiqFin - input.valueDiscountPerUnit)
                                          : roundMoney(net * q - lineValueDiscount);

    const double ipiRate = input.withoutIpi ? 0.0 : input.ipiRate;
    const double stRate = input.withoutSt ? 0.0 : input.stRate;
    result.valTotImp = roundMoney(taxBase * ipiRate / 100.0 * q + taxBase * stRate / 100.0 * q);
    result.valLiqComImp = roundMoney(result.valLiq + result.valTotImp);
    return result;
}

RecalculatedItem recalculateItem(const StoredItemValues &item, const std::vector<double> &itemCascade,
                                 const std::vector<double> &orderCascade, const OrderCalculationSwitches &switches)
{
    RecalculatedItem out = recalculateItemFigures(item, itemCascade, orderCascade, switches);
    out.des = cascadeText(itemCascade, CascadeTextStyle::Percents);
    return out;
}

RecalculatedItem recalculateItemFigures(const StoredItemValues &item, const std::vector<double> &itemCascade,
                                        const std::vector<double> &orderCascade,
                                        const OrderCalculationSwitches &switches)
{
    RecalculatedItem out;
    double sizes = 0;
    for (const double size : item.sizes)
        sizes += size;
    // The line is computed with the quantity it is stored with: the sum of its
    // sizes, or the typed total when it has none or a load set it.
    const double q = sizes != 0.0 && !item.quantityLoaded ? sizes : item.quantity;
    out.quantity = q;

    const double lineValueDiscount = roundMoney(item.valueDiscountPerUnit * q);
    double discount = 0;
    auto addDiscount = [&](double perUnit) { discount = roundMoney(discount + roundMoney(perUnit * q)); };

    double net = roundMoney(item.typedPrice);
    const double itemDiscount = share(item.discountPercent, net);
    addDiscount(itemDiscount);
    discount = roundMoney(discount + lineValueDiscount);
    net = roundMoney(net - itemDiscount);

    const CascadeResult own = applyCascade(net, itemCascade);
    addDiscount(own.discount);
    net = own.value;

    double orderCascadePerUnit = 0;
    const CascadeResult whole = applyCascade(net, orderCascade);
    addDiscount(whole.discount);
    if (switches.discountOnItems)
        net = whole.value;
    else
        orderCascadePerUnit = whole.discount;

    const double taxBase = taxBasePerUnit(item.typedPrice);
    const double ipi = share(item.ipiRate, taxBase);
    const double st = share(item.stRate, taxBase);
    out.ipi = roundMoney(ipi * q);
    out.st = roundMoney(st * q);
    double gross = 0;
    if (switches.typedPriceWithTaxes)
        gross = roundMoney(item.typedPrice + ipi + st);
    else
        net = roundMoney(net + ipi + st);

    out.unitPrice = roundMoney(net - item.valueDiscountPerUnit);
    out.lineTotal = moneyTimes(out.unitPrice, q);
    const double counted = switches.typedPriceWithTaxes ? gross : net;
    out.orderValue = (counted - orderCascadePerUnit - item.valueDiscountPerUnit) * q;
    out.discount = discount;
    return out;
}

} // namespace repquib
