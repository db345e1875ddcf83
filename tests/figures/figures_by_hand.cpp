/*
 * Works out a typed order's figures in whole numbers of ten-thousandths, so that no binary
 * fraction enters. Small helpers fix the scale and the rounding of each step, and figuresByHand
 * runs them in one pass over the items and then over the order's totals. Where each rounding falls
 * is part of the result: moving one changes cents.
 */
#include "tests/figures/figures_by_hand.h"

namespace repquib::testing {

// The reader's arithmetic, in a namespace of its own: the test programs are built as one unit.
namespace handWork {

// Products are formed before they are divided. A base of 4,000,000,000.00 is 4×10^13 here; times
// 10% (100000) it is 4×10^18, and halfAway doubles that, close to the 64-bit limit of about
// 9.2×10^18.
__extension__ typedef __int128 Wide;

Wide magnitude(Wide value)
{
    return value < 0 ? -value : value;
}

// n / d rounded, halves to the even number (d > 0).
qint64 halfEven(Wide n, Wide d)
{
    // Rounds the magnitude and restores the sign, so negatives mirror positives: 5/2 gives 2, 7/2
    // gives 4, -5/2 gives -2.
    Wide quotient = magnitude(n) / d;
    const Wide twice = 2 * (magnitude(n) % d);
    if (twice > d || (twice == d && quotient % 2 != 0))
        ++quotient;
    return static_cast<qint64>(n < 0 ? -quotient : quotient);
}

// n / d rounded, halves away from zero, as numbers print (d > 0).
qint64 halfAway(Wide n, Wide d)
{
    // Adding half the divisor before truncating: 5/2 becomes (10 + 2) / 4 = 3.
    const Wide quotient = (2 * magnitude(n) + d) / (2 * d);
    return static_cast<qint64>(n < 0 ? -quotient : quotient);
}

qint64 power10(int exponent)
{
    qint64 out = 1;
    while (exponent-- > 0)
        out *= 10;
    return out;
}

// A percentage of an amount per piece, to four places.
qint64 share(qint64 amount, qint64 percent)
{
    // The divisor is 100 percent in ten-thousandths: 7.5% of 10.0000 is 100000 × 75000 / 1000000 =
    // 7500, or 0.7500.
    return halfEven(static_cast<Wide>(amount) * percent, 1000000);
}

// A quantity times a price as printed with the decimals given.
qint64 printed(qint64 quantity, qint64 price, int decimals)
{
    // 1.5 pieces at 12.3456 make 1851840000; with two decimals that is divided by 10^6 to 1852,
    // then scaled back by 100 to 185200, or 18.52.
    return halfAway(static_cast<Wide>(quantity) * price, power10(8 - decimals)) * power10(4 - decimals);
}

qint64 toCents(qint64 amount)
{
    return halfAway(amount, 100) * 100;
}

} // namespace handWork

FiguresByHand figuresByHand(const TypedOrder &order)
{
    using namespace handWork;
    const bool cascadeOnItems = order.position15 == QLatin1Char('S');
    const bool valuedAtTypedPrices = order.position15 == QLatin1Char('1');
    const int decimals = order.fourDecimalLines ? 4 : 2;
    FiguresByHand out;
    qint64 gross = 0;
    qint64 lines = 0;
    qint64 beforeValueDiscounts = 0;
    qint64 ipi = 0;
    qint64 st = 0;
    for (const TypedItem &item : order.items) {
        qint64 net = item.price - share(item.price, item.discount);
        for (const qint64 percent : item.cascade)
            net -= share(net, percent);
        if (cascadeOnItems) {
            for (const qint64 percent : order.orderCascade)
                net -= share(net, percent);
        }
        // Taxes are taken from the typed price, not from the discounted one.
        const qint64 ipiPerPiece = share(item.price, item.ipi);
        const qint64 stPerPiece = share(item.price, item.st);
        ipi += halfEven(static_cast<Wide>(ipiPerPiece) * item.quantity, 10000);
        st += halfEven(static_cast<Wide>(stPerPiece) * item.quantity, 10000);
        const qint64 beforeValueDiscount = valuedAtTypedPrices ? net : net + ipiPerPiece + stPerPiece;
        LineByHand line{item.quantity, beforeValueDiscount - item.valueDiscount, 0};
        line.total = printed(line.quantity, line.unitPrice, decimals);
        out.lines.push_back(line);
        out.quantity += item.quantity;
        gross += printed(item.quantity, item.price, decimals);
        lines += line.total;
        beforeValueDiscounts += printed(item.quantity, beforeValueDiscount, decimals);
    }
    out.gross = toCents(gross);
    out.ipi = toCents(ipi);
    out.st = toCents(st);
    // Outside "1" the line prices include taxes, which must come off before netLines and base are
    // used.
    const qint64 taxesInLines = valuedAtTypedPrices ? 0 : out.ipi + out.st;
    const qint64 netLines = toCents(lines) - taxesInLines;
    qint64 base = toCents(beforeValueDiscounts) - taxesInLines;
    qint64 cascade = 0;
    if (!cascadeOnItems) {
        for (const qint64 percent : order.orderCascade) {
            // Each step is taken from what the previous one left: 5% then 10% of 100.00 take 5.00
            // and 9.50.
            const qint64 step = halfAway(static_cast<Wide>(base) * percent, Wide(100000000)) * 100;
            cascade += step;
            base -= step;
        }
    }
    const qint64 valueDiscounts = toCents(beforeValueDiscounts) - toCents(lines);
    // With "1" the net starts from the gross and loses the per-piece discounts in value; otherwise
    // it starts from the lines without taxes.
    out.net = (valuedAtTypedPrices ? out.gross - valueDiscounts : netLines) - cascade - order.valueDiscount;
    out.discount = out.gross - netLines + cascade + order.valueDiscount;
    out.total = out.net + out.ipi + out.st;
    return out;
}

} // namespace repquib::testing
