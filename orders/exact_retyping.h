#pragma once

#include "orders/typed_order.h"

#include <optional>
#include <vector>

namespace repquib {

// What the sender stated of an order it sent: each item's unit price (in item order), the order's
// total and, where its header came with them, its discount, IPI and ST totals.
struct SentFigures {
    std::vector<double> unitPrices;
    double total = 0;
    std::optional<double> discount; // TOTDES
    std::optional<double> ipi;      // TOTIPI
    std::optional<double> st;       // TOTSUBTRI
};

// Whether an amount the sender stated, which may have travelled as a single-precision number (24
// bits, about seven digits), is the one worked out here: to four decimals, or to the cent for a
// total.
bool sentAmountAgrees(double sent, double workedOut);
bool sentTotalAgrees(double sent, double workedOut);

// Whether the one working-out (orders/order_working_out.h) gives, from `order` under `here`, every
// figure the sender stated: each unit price to four decimals, the total, discount and taxes to the
// cent (amounts that may have travelled as single-precision numbers within what those carry).
bool givesSentFigures(const TypedOrder &order, const SentFigures &sent, const OrderCalculationSwitches &here);

// Typed data for an order received without what was typed (its typed prices, its items' discounts
// in value per unit) from which the one working-out under `here` gives back exactly what its sender
// stated (givesSentFigures); nothing when none is found.
//
// Each item keeps its quantity, discount percentage, cascade and tax rates; its typed price and
// discount in value per unit are sought: the least typed price that reaches its unit price, raised
// where the order's figures call for more (what the sender's discounts in value took off before the
// order's cascade, and the taxes the typed price bears), the difference being its discount in value
// per unit. The order's discount in value takes what the total leaves; the order's cascade is kept
// where that discount need not fall below nothing, else dropped into the items' prices (a sender
// whose position 15 put it there). Only `received` and `sent` are read: what this computer held of
// the order before weighs nothing.
std::optional<TypedOrder> exactRetyping(const TypedOrder &received, const SentFigures &sent,
                                        const OrderCalculationSwitches &here);

// The order with each item typed at the price that came, or where none came or it falls short, the
// least that reaches its unit price (what it passes it by its discount in value per unit), its
// discounts and cascades as they came where a price reaches it under them: typed data that keep
// the sender's lines, for an order no typed data give every figure of. Nothing when an item's unit
// price is out of reach.
std::optional<TypedOrder> leastPriceTyping(const TypedOrder &received, const SentFigures &sent,
                                           const OrderCalculationSwitches &here);

} // namespace repquib
