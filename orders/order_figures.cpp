#include "orders/order_figures.h"

#include "platform/shown_number.h"

#include <QtGlobal>

#include <cmath>

namespace repquib {

namespace {

constexpr qint64 kStoredScale = 10000; // ten-thousandths: the decimals amounts are stored with

// Products of two stored amounts, and their sums, which a 64-bit integer may not hold.
__extension__ typedef __int128 Wide;

// A stored amount in ten-thousandths.
qint64 storedUnits(double value)
{
    return std::llround(roundShown(value, 4) * kStoredScale);
}

qint64 power10(int exponent)
{
    qint64 out = 1;
    for (int i = 0; i < exponent; ++i)
        out *= 10;
    return out;
}

// Units divided by the step, rounded half away from zero, as numbers print.
qint64 roundedUnits(Wide units, qint64 step)
{
    const Wide whole = ((units < 0 ? -units : units) + step / 2) / step;
    return static_cast<qint64>(units < 0 ? -whole : whole);
}

// A product of two stored amounts (hundred-millionths) in the units of `decimals` decimals.
qint64 productIn(qint64 a, qint64 b, int decimals)
{
    return roundedUnits(static_cast<Wide>(a) * b, power10(8 - decimals));
}

qint64 cents(double value)
{
    return std::llround(roundShown(value, 2) * 100);
}

double money(qint64 cents)
{
    return static_cast<double>(cents) / 100;
}

} // namespace

double printedLineTotal(double quantity, double unitPrice, int decimals)
{
    return static_cast<double>(productIn(storedUnits(quantity), storedUnits(unitPrice), decimals)) / power10(decimals);
}

OrderFigures orderFigures(const std::vector<FigureLine> &lines, const FigureTerms &terms)
{
    const int lineDecimals = qBound(0, terms.lineDecimals, 4);
    // Each line's gross, its total, and its total before its discount in value, as a reader
    // works them out from the line, in the units of the line totals, then added up.
    qint64 quantity = 0; // ten-thousandths
    qint64 grossSum = 0;
    qint64 lineSum = 0;
    qint64 beforeValueDiscountSum = 0;
    for (const FigureLine &line : lines) {
        const qint64 q = storedUnits(line.quantity);
        const qint64 unitPrice = storedUnits(line.unitPrice);
        quantity += q;
        grossSum += productIn(q, storedUnits(line.typedPrice), lineDecimals);
        lineSum += productIn(q, unitPrice, lineDecimals);
        beforeValueDiscountSum += productIn(q, unitPrice + storedUnits(line.valueDiscount), lineDecimals);
    }
    auto inCents = [lineDecimals](qint64 sum) {
        return lineDecimals >= 2 ? roundedUnits(sum, power10(lineDecimals - 2)) : sum * power10(2 - lineDecimals);
    };

    OrderFigures out;
    out.quantity = static_cast<double>(quantity) / kStoredScale;
    const qint64 gross = inCents(grossSum);
    const qint64 ipi = cents(terms.ipi);
    const qint64 st = cents(terms.st);
    qint64 net = 0;
    qint64 discount = 0;
    qint64 cascade = 0;
    if (lines.empty()) {
        // An order typed with its total only keeps what is stored.
        net = cents(terms.storedTotal) - ipi - st;
        discount = cents(terms.storedDiscount);
    } else {
        // What the lines come to without their taxes (the lines of an order valued at its
        // typed prices carry none), and the same before their discount in value: the order's
        // cascade is taken from the latter, each step to the cent from what the step before
        // left.
        const qint64 taxesInLines = terms.valuedAtTypedPrices ? 0 : ipi + st;
        const qint64 lineTotals = inCents(lineSum);
        const qint64 beforeValueDiscounts = inCents(beforeValueDiscountSum);
        const qint64 netLines = lineTotals - taxesInLines;
        qint64 cascadeBase = beforeValueDiscounts - taxesInLines;
        if (!terms.cascadeInPrices) {
            for (const double percent : terms.orderCascade) {
                if (percent == 0.0)
                    continue;
                const qint64 step = std::llround(roundShown(percent * static_cast<double>(cascadeBase) / 100, 0));
                cascade += step;
                cascadeBase -= step;
            }
        }
        const qint64 orderValueDiscount = cents(terms.valueDiscount);
        // An order valued at its typed prices counts them whole, less only the discounts in
        // value and its cascade; every other discount still counts in its discount total.
        net = terms.valuedAtTypedPrices ? gross - (beforeValueDiscounts - lineTotals) - cascade - orderValueDiscount
                                        : netLines - cascade - orderValueDiscount;
        discount = gross - netLines + cascade + orderValueDiscount;
    }
    out.gross = money(gross);
    out.net = money(net);
    out.discount = money(discount);
    out.cascade = money(cascade);
    out.valueDiscount = lines.empty() ? 0.0 : money(cents(terms.valueDiscount));
    out.ipi = money(ipi);
    out.st = money(st);
    out.total = money(net + ipi + st);
    return out;
}

} // namespace repquib
