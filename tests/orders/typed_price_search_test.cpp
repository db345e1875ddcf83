// The least typed price that gives a unit price, searched once for the items of an order alike in
// all the search weighs.
#include "orders/cascade_rule.h"
#include "orders/typed_price_search.h"

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

struct Sought {
    const char *what;
    StoredItemValues item;
    std::vector<double> itemCascade;
    std::vector<double> orderCascade;
    double unitPrice = 0;
};

// An item of 12 pieces (3 in each of four sizes) typed at 52,50 less 3 %, 10 % and 5 % with an
// IPI of 10 %, and the order's 5 % and 5 %, that its sender stored at 49,90 a unit.
Sought shirt()
{
    Sought sought{"as stored", {}, {10, 5}, {5, 5}, 49.9};
    sought.item.quantity = 12;
    sought.item.discountPercent = 3;
    sought.item.ipiRate = 10;
    for (int size = 0; size < 4; ++size)
        sought.item.sizes[size] = 3;
    return sought;
}

// The same item changed in one thing the search weighs.
std::vector<Sought> others()
{
    std::vector<Sought> changed(6, shirt());
    changed[0].what = "another discount percentage";
    changed[0].item.discountPercent = 4;
    changed[1].what = "another IPI";
    changed[1].item.ipiRate = 12;
    changed[2].what = "an ST";
    changed[2].item.stRate = 2;
    changed[3].what = "a cascade of one step";
    changed[3].itemCascade = {10};
    changed[4].what = "the order's cascade of one step";
    changed[4].orderCascade = {5};
    changed[5].what = "another unit price";
    changed[5].unitPrice = 49.8;
    return changed;
}

// What makes a typed price the answer: it gives the unit price sought, what it passes it by taken
// off as the discount in value, and a ten-thousandth less would not reach it.
void expectLeastTypedPrice(const Sought &sought, const StoredItemValues &typed,
                           const OrderCalculationSwitches &setting)
{
    EXPECT_NEAR(recalculateItemFigures(typed, sought.itemCascade, sought.orderCascade, setting).unitPrice,
                sought.unitPrice, 1e-9);
    StoredItemValues less = typed;
    less.typedPrice = typed.typedPrice - 0.0001;
    less.valueDiscountPerUnit = 0;
    EXPECT_LT(recalculateItemFigures(less, sought.itemCascade, sought.orderCascade, setting).unitPrice,
              sought.unitPrice - 0.00005);
}

// Items alike take one answer; an item that differs from them in any one thing the search weighs,
// met after them in the same order, takes its own, under every way a sender counts unit prices.
TEST(TypedPriceSearch, ItemsAlikeShareOneAnswerAndAnItemThatDiffersInAnyWeighedFigureTakesItsOwn)
{
    const OrderCalculationSwitches settings[] = {
        {.discountOnItems = false, .typedPriceWithTaxes = false, .fourDecimalLines = false},
        {.discountOnItems = true, .typedPriceWithTaxes = false, .fourDecimalLines = false},
        {.discountOnItems = false, .typedPriceWithTaxes = true, .fourDecimalLines = false},
    };
    for (const OrderCalculationSwitches &setting : settings) {
        SCOPED_TRACE(::testing::Message() << "cascade on the items " << setting.discountOnItems
                                          << ", valued with taxes " << setting.typedPriceWithTaxes);
        TypedPriceSearch search(setting);
        const Sought first = shirt();
        StoredItemValues firstTyped = first.item;
        ASSERT_TRUE(search.type(firstTyped, first.unitPrice, first.itemCascade, first.orderCascade));
        expectLeastTypedPrice(first, firstTyped, setting);
        for (const Sought &other : others()) {
            SCOPED_TRACE(other.what);
            StoredItemValues typed = other.item;
            ASSERT_TRUE(search.type(typed, other.unitPrice, other.itemCascade, other.orderCascade));
            expectLeastTypedPrice(other, typed, setting);
            // Another item as the first, whatever it held of a typed price, takes the first's answer.
            StoredItemValues again = first.item;
            again.typedPrice = 60;
            again.valueDiscountPerUnit = 1;
            ASSERT_TRUE(search.type(again, first.unitPrice, first.itemCascade, first.orderCascade));
            EXPECT_EQ(again.typedPrice, firstTyped.typedPrice);
            EXPECT_EQ(again.valueDiscountPerUnit, firstTyped.valueDiscountPerUnit);
        }
    }
}

// An item whose discounts take any price whole has no typed price, each time it is met, and keeps
// what it held.
TEST(TypedPriceSearch, AnItemWhoseDiscountsTakeAnyPriceWholeIsLeftAsItWasEachTime)
{
    Sought whole = shirt();
    whole.item.ipiRate = 0;
    whole.itemCascade = {100};
    TypedPriceSearch search({.discountOnItems = false, .typedPriceWithTaxes = false, .fourDecimalLines = false});
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        StoredItemValues item = whole.item;
        item.typedPrice = 52.5;
        EXPECT_FALSE(search.type(item, whole.unitPrice, whole.itemCascade, whole.orderCascade));
        EXPECT_EQ(item.typedPrice, 52.5);
        EXPECT_EQ(item.valueDiscountPerUnit, 0.0);
    }
}

} // namespace
} // namespace repquib::testing
