#include "exchange/server_link/phone_order_arithmetic.h"

#include "exchange/server_link/received_order.h"
#include "orders/money_text.h"

#include <cmath>

namespace repquib {

namespace {

constexpr double kStoredScale = 10000; // the four decimals amounts are kept with
// What the arithmetic of binary fractions adds to an amount already kept to four decimals.
constexpr double kBinaryNoise = 1e-6;

// An amount up, or down, to the four decimals it is kept with; one kept so already stays.
double upToKept(double value)
{
    return roundMoney(std::ceil(value * kStoredScale - kBinaryNoise) / kStoredScale);
}

double downToKept(double value)
{
    return roundMoney(std::floor(value * kStoredScale + kBinaryNoise) / kStoredScale);
}

OrderFigures figuresOf(const std::vector<FigureLine> &lines, double ipi, double st, double valueDiscount,
                       const OrderCalculationSwitches &switches)
{
    FigureTerms terms;
    terms.cascadeInPrices = switches.discountOnItems;
    terms.valuedAtTypedPrices = switches.typedPriceWithTaxes;
    terms.lineDecimals = switches.fourDecimalLines ? 4 : 2;
    terms.ipi = ipi;
    terms.st = st;
    terms.valueDiscount = valueDiscount;
    return orderFigures(lines, terms);
}

} // namespace

KeptPhoneOrder keptPhoneOrder(const std::vector<ServerItem> &items, double ownDiscount, double agreedValue,
                              const OrderCalculationSwitches &switches)
{
    KeptPhoneOrder kept;
    std::vector<FigureLine> figureLines;
    double ipi = 0; // the taxes as the calculation adds them up
    double st = 0;
    static const std::vector<double> noCascade;
    for (const ServerItem &item : items) {
        // The price is kept to four decimals, never below the phone's; what lies between the
        // line so priced and the line agreed (its pieces at the phone's price less its discount)
        // is its discount in value, kept per piece to four decimals, never above what was agreed.
        StoredItemValues stored;
        stored.quantity = item.quantidade;
        stored.typedPrice = upToKept(item.valUni);
        const double agreedLine = item.quantidade * item.valUni - item.desVal;
        const double discount = std::max(0.0, item.quantidade * stored.typedPrice - agreedLine);
        stored.valueDiscountPerUnit = downToKept(discount / item.quantidade);
        stored.ipiRate = roundMoney(item.ipi);
        const RecalculatedItem line = recalculateItem(stored, noCascade, noCascade, switches);
        ipi = roundMoney(ipi + line.ipi);
        st = roundMoney(st + line.st);
        figureLines.push_back({line.quantity, stored.typedPrice, line.unitPrice, stored.valueDiscountPerUnit});
        kept.items.push_back(stored);
        kept.lines.push_back(line);
    }
    // What the discounts per piece could not hold, each below a ten-thousandth a piece, and what
    // the lines' rounding left, go into the order's own discount in value, so that the order is
    // worth what was agreed.
    kept.ownDiscount = roundMoney(ownDiscount);
    kept.figures = figuresOf(figureLines, ipi, st, kept.ownDiscount, switches);
    const double remainder = roundCents(kept.figures.net - roundCents(agreedValue));
    if (remainder != 0.0 && kept.ownDiscount + remainder >= 0) {
        kept.ownDiscount = roundMoney(kept.ownDiscount + remainder);
        kept.figures = figuresOf(figureLines, ipi, st, kept.ownDiscount, switches);
    }
    return kept;
}

} // namespace repquib
