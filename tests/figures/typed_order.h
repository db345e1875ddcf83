#pragma once

#include <QChar>
#include <QtGlobal>

#include <vector>

namespace repquib::testing {

// One item as it was typed: amounts and percentages in ten-thousandths (7,5 % is 75000).
struct TypedItem {
    qint64 price = 0;         // "Valor"
    qint64 quantity = 0;      // the pieces, its sizes' sum for a product with sizes
    qint64 discount = 0;      // "Desconto", a percentage
    qint64 ipi = 0;           // a percentage
    qint64 st = 0;            // a percentage
    qint64 valueDiscount = 0; // "Desc.valor", per piece
    std::vector<qint64> cascade; // the item's cascade, percentages in order
};

// An order as it was typed, and its manufacturer's switches while it was made.
struct TypedOrder {
    bool fourDecimalLines = false; // position 11 "1": line totals of four decimals
    QChar position15;              // "S": the order's cascade on the items; "1": valued at the
                                   // typed prices with their taxes; "0": neither
    std::vector<TypedItem> items;
    std::vector<qint64> orderCascade; // percentages in order
    qint64 valueDiscount = 0;         // "Desc.em valor" on the whole order
};

} // namespace repquib::testing
