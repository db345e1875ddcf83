/*
 * Works out commissions on an order or on an invoiced part of it, with taxes taken out where the
 * manufacturer's comIpi asks for it. Rates travel as fractions, 0.05 for 5 percent, and a rate of
 * 0 means that the commission comes from the items instead. Intermediate results are rounded at
 * nearly each step, so regrouping a formula can change the result.
 */
#include "finance/commission.h"

#include "orders/money_text.h"

namespace repquib {

namespace {

// The order's IPI plus tax substitution; IPI alone when that sum is missing or 0.
double orderTaxes(const CommissionOrder &order)
{
    // Amounts that cancel out, such as 10 and -10, add up to 0 and so give the IPI alone, 10.
    if (order.totIpi && order.totSubTri) {
        const double sum = *order.totIpi + *order.totSubTri;
        if (sum != 0)
            return sum;
    }
    return order.totIpi.value_or(0.0);
}

// A quotient of two amounts; an order value of 0 gives 0 rather than a division by zero.
double share(double numerator, double valorPedido)
{
    return valorPedido == 0 ? 0.0 : roundMoney(numerator / valorPedido);
}

} // namespace

double percentFraction(double percent)
{
    return roundMoney(percent / 100.0);
}

// The typed percent wins, then the order's, then the manufacturer's: 0 typed, 0 in the order and 4
// at the manufacturer give 0.04. The last fallback looks at the rounded fraction, and 0 from all
// three leads to the item commissions.
double commissionRate(double typedPercent, const CommissionOrder &order, const CommissionManufacturer &manufacturer)
{
    const double percent = typedPercent != 0 ? typedPercent : order.perComRep;
    const double rate = percentFraction(percent);
    return rate != 0 ? rate : percentFraction(manufacturer.percentualComissao);
}

// The part of the order's taxes that falls on an amount: 500 of an order of 1000 with taxes of 100
// gives 500 * 100 / 1000 = 50.
double taxShare(double amount, const CommissionOrder &order)
{
    return share(roundMoney(amount * orderTaxes(order)), order.valorPedido);
}

double itemCommission(const std::vector<CommissionItem> &items, const CommissionManufacturer &manufacturer)
{
    // Each item's term carries a factor of 1: the item's commission as its product gives it.
    constexpr double kItemFactor = 1.0;
    double sum = 0;
    for (const CommissionItem &item : items) {
        if (item.productRate == 0)
            continue;
        double base = item.precoTotal;
        if (manufacturer.comIpi != 0) {
            // The substitution tax is reckoned on the price with IPI. A price of 100 with 10 and 5
            // percent gives 10 and 5.50 a unit; for 2 units at a total of 231 the base is 231 - 31
            // = 200.
            const double ipiUnit = roundMoney(percentFraction(item.ipiPer) * item.valorDigitado);
            const double stUnit = roundMoney(percentFraction(item.subTri) * (item.valorDigitado + ipiUnit));
            base -= roundMoney(ipiUnit * item.qtdTotal) + roundMoney(stUnit * item.qtdTotal);
        }
        sum = roundMoney(sum + roundMoney(base * kItemFactor * percentFraction(item.productRate)));
    }
    return sum;
}

double proposedCommission(double amount, double rate, const CommissionOrder &order,
                          const CommissionManufacturer &manufacturer, const ItemCommissionSource &items)
{
    // Without a rate, the item commission is shared out by the part invoiced: 500 of an order of
    // 2000 is 25 percent, so an item commission of 80 gives 20. items() is called in this case
    // alone.
    if (rate == 0) {
        const double invoicedPercent = share(roundMoney(amount * 100.0), order.valorPedido);
        return roundMoney(items() * invoicedPercent / 100.0);
    }
    const double base = manufacturer.comIpi == 1 ? amount - taxShare(amount, order) : amount;
    return roundMoney(base * rate);
}

// Any non-zero comIpi counts here, while proposedCommission and orderCommission require exactly 1.
// Both taxes must be present, or the amount comes back whole. With taxes of 60 and 40 on an order
// of 1000, the percent is 10 and an amount of 500 becomes 450.
double amountWithoutTaxes(double amount, const CommissionOrder &order, const CommissionManufacturer &manufacturer)
{
    double tax = 0;
    if (manufacturer.comIpi != 0 && order.totIpi && order.totSubTri) {
        const double taxPercent = share(roundMoney(100.0 * (*order.totIpi + *order.totSubTri)), order.valorPedido);
        tax = roundMoney(roundMoney(amount * taxPercent) / 100.0);
    }
    return amount - tax;
}

// Uses the order's own percent with no fallback, so a perComRep of 0 gives 0.
double commissionValue(double amount, const CommissionOrder &order, const CommissionManufacturer &manufacturer)
{
    return roundMoney(amountWithoutTaxes(amount, order, manufacturer) * percentFraction(order.perComRep));
}

// The whole-order counterpart of proposedCommission, with the result in cents. An order of 1000
// with taxes of 100, comIpi 1 and a rate of 0.05 gives 900 * 0.05 = 45.
double orderCommission(double rate, const CommissionOrder &order, const CommissionManufacturer &manufacturer,
                       const ItemCommissionSource &items)
{
    if (rate == 0)
        return roundCents(items());
    const double value = roundCents(order.valorPedido);
    const double base = manufacturer.comIpi == 1 ? value - taxShare(value, order) : value;
    return roundCents(roundMoney(base * rate));
}

// perComFat is a percent of the commission itself: 200 with 10 gives 180. Without one the typed
// value returns unrounded.
double netCommission(double typedCommission, std::optional<double> perComFat)
{
    if (!perComFat)
        return typedCommission;
    return roundMoney(typedCommission - roundMoney(typedCommission * *perComFat / 100.0));
}

} // namespace repquib
