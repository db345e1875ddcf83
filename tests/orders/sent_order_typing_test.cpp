// What was typed of an order received without it, made whole from the figures its sender stored.
#include "orders/order_working_out.h"
#include "orders/sent_order_typing.h"

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

// What a sender stated: its unit prices and its total, no discount nor taxes on the header.
SentFigures sentAt(std::vector<double> unitPrices, double total)
{
    SentFigures sent;
    sent.unitPrices = std::move(unitPrices);
    sent.total = total;
    return sent;
}

// One item of 1 piece that came with its typed price and discount percentage, at a unit price no
// setting gives from them (above what was typed gives): the order is typed anew.
TypedOrder oneItem(double typedPrice, double discountPercent)
{
    TypedOrder order;
    order.found = true;
    TypedItem item;
    item.cascadeProduct = QStringLiteral("REF1");
    item.cascadeColour = QStringLiteral("*");
    item.typed.quantity = 1;
    item.typed.typedPrice = typedPrice;
    item.typed.discountPercent = discountPercent;
    order.items.push_back(item);
    return order;
}

// A unit price is typed anew as the least typed price of four decimals that gives it: 16,66 less
// nothing comes from 19,04 less 12,5 % (2,38), not from 19,0399 (less 2,3800: 16,6599), and no
// discount in value is left over. Other unit prices, each from its least typed price.
TEST(SentOrderTyping, AUnitPriceIsTypedAnewFromTheLeastTypedPriceThatGivesIt)
{
    const struct {
        double sentUnitPrice;
        double discountPercent;
        double leastTypedPrice;
    } cases[] = {
        {16.66, 12.5, 19.04},    // 19,0399 less 2,3800 is 16,6599
        {45.0, 10.0, 50.0},      // 49,9999 less 5,0000 is 44,9999
        {100.0, 0.0, 100.0},
        {0.01, 50.0, 0.02},      // 0,0199 less 0,0100 is 0,0099
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sentUnitPrice);
        const TypedOrder received = oneItem(c.sentUnitPrice / 2, c.discountPercent);
        const OrderCalculationSwitches here;
        const SentTyping typing = typingOfSentOrder(received, sentAt({c.sentUnitPrice}, c.sentUnitPrice), here);
        ASSERT_TRUE(typing.retyped);
        const StoredItemValues &typed = typing.typed.items.front().typed;
        EXPECT_DOUBLE_EQ(typed.typedPrice, c.leastTypedPrice);
        EXPECT_DOUBLE_EQ(typed.valueDiscountPerUnit, 0.0);
        EXPECT_DOUBLE_EQ(workOutOrder(typing.typed, here).lines.front().unitPrice, c.sentUnitPrice);
    }
}


// The order's cascade comes off the lines' value before their discounts in value: two pieces typed
// at 100,00 and stored at 95,00 (5,00 off each, which did not travel) and one at 50,00 as typed
// come to 240,00 of lines, 250,00 before the discounts in value, less 10 % of that (25,00):
// 215,00. Every setting that gives those unit prices and that total lends the item the same 5,00,
// so what was typed is kept, and worked out here it gives the sender's lines and total.
TEST(SentOrderTyping, ADiscountInValueThatDidNotTravelIsFoundUnderTheOrdersCascade)
{
    TypedOrder received = oneItem(100.0, 0.0);
    received.items.front().typed.quantity = 2;
    received.items.push_back(received.items.front());
    TypedItem &exact = received.items.back();
    exact.cascadeProduct = QStringLiteral("REF2");
    exact.typed.quantity = 1;
    exact.typed.typedPrice = 50.0;
    received.orderCascade = {10.0};
    const OrderCalculationSwitches here;

    const SentTyping typing = typingOfSentOrder(received, sentAt({95.0, 50.0}, 215.0), here);

    EXPECT_FALSE(typing.retyped);
    ASSERT_EQ(typing.typed.items.size(), 2u);
    EXPECT_DOUBLE_EQ(typing.typed.items[0].typed.valueDiscountPerUnit, 5.0);
    EXPECT_DOUBLE_EQ(typing.typed.items[0].typed.typedPrice, 100.0);
    EXPECT_DOUBLE_EQ(typing.typed.items[1].typed.valueDiscountPerUnit, 0.0);
    const WorkedOutOrder worked = workOutOrder(typing.typed, here);
    EXPECT_DOUBLE_EQ(worked.lines[0].unitPrice, 95.0);
    EXPECT_DOUBLE_EQ(worked.lines[1].unitPrice, 50.0);
    EXPECT_DOUBLE_EQ(worked.totals.valorPedido, 215.0);
    // The lines the search worked out here are those the working-out takes.
    ASSERT_TRUE(typing.linesHere.has_value());
    EXPECT_DOUBLE_EQ((*typing.linesHere)[0].unitPrice, 95.0);
}

} // namespace
} // namespace repquib::testing
