#pragma once

#include "tests/figures/typed_order.h"

#include <QtGlobal>

#include <vector>

namespace repquib::testing {

// A typed order's figures worked out by hand, in ten-thousandths, as a reader checks them with
// the calculation's own steps: each item's net price from its typed price, its discount, its
// cascade and (with "S" at position 15) the order's cascade, every amount per piece to four
// places (halves to the even), its taxes added unless the order is valued at its typed prices,
// its discount in value per piece taken off; then each line printed as its quantity times that
// price, to the decimals the line totals print with; the order's cascade taken step by step, to
// the cent, from what the lines come to before their discounts in value and without their taxes;
// the discount in value on the whole order; the taxes to the cent.
struct LineByHand {
    qint64 quantity = 0;
    qint64 unitPrice = 0; // PRECOUNITARIO
    qint64 total = 0;     // as printed
};

struct FiguresByHand {
    std::vector<LineByHand> lines;
    qint64 quantity = 0; // the pieces of every line
    qint64 gross = 0;    // money to the cent from here on
    qint64 discount = 0;
    qint64 net = 0;
    qint64 ipi = 0;
    qint64 st = 0;
    qint64 total = 0;
};

FiguresByHand figuresByHand(const TypedOrder &order);

} // namespace repquib::testing
