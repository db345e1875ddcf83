/*
 * Checks the arithmetic of cascading discounts on plain values, without a database. The cases go
 * from a single cascade and its text, over reading and rounding typed numbers, to the price of an
 * item under entry and the recalculation of a stored item. The last two build on the same parts:
 * item discount, item cascade, order cascade and taxes. A step's discount is rounded to four
 * decimals, with a half going to the even digit.
 */
#include "orders/cascade_rule.h"
#include "orders/money_text.h"

#include <gtest/gtest.h>

namespace {

using namespace repquib;

// Each step's discount is rounded before it is taken off: 2,5 % of 33,3333 is 0,8333, leaving
// 32,5; 12,3456 % of that is 4,0123, leaving 28,4877.
TEST(CascadeRule, CascadesApplyEachStepToWhatThePreviousLeft)
{
    const struct {
        const char *what;
        double value;
        std::vector<double> percents;
        // Taken off only the base of the first percentage, not off the value: 10 % of 90 - 2 is
        // 8,80, leaving 81,20, and 5 % of that is 4,06, leaving 77,14.
        double firstBaseReduction;
        double left;
        double discount;
    } cases[] = {
        {"10 then 5", 100.0, {10, 5}, 0, 85.50, 14.50},
        {"5 then 10", 100.0, {5, 10}, 0, 85.50, 14.50},
        {"zero steps change nothing", 100.0, {0, 10, 0, 5, 0}, 0, 85.50, 14.50},
        {"no steps", 100.0, {}, 0, 100.0, 0},
        {"on a net of 90", 90.0, {10, 5}, 0, 76.95, 13.05},
        {"value discount lowers the first base only", 90.0, {10, 5}, 2.0, 77.14, 12.86},
        {"fractions keep four decimals", 33.3333, {2.5, 12.3456}, 0, 28.4877, 4.8456},
        {"a half rounds up to even", 0.0015, {10}, 0, 0.0013, 0.0002},
        {"a half rounds down to even", 0.0025, {10}, 0, 0.0023, 0.0002},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const CascadeResult result = applyCascade(c.value, c.percents, c.firstBaseReduction);
        EXPECT_DOUBLE_EQ(result.value, c.left);
        EXPECT_DOUBLE_EQ(result.discount, c.discount);
    }
}

TEST(CascadeRule, CascadeTextForms)
{
    const struct {
        std::vector<double> percents;
        // Blanks and NonZeroPercents leave out a zero step, Percents writes it as "0% ". Each
        // entry ends in a blank, the last one too, and decimals take a comma.
        CascadeTextStyle style;
        const char *text;
    } cases[] = {
        {{10, 5}, CascadeTextStyle::Blanks, "10 5 "},
        {{10, 0, 5}, CascadeTextStyle::Blanks, "10 5 "},
        {{10, 5}, CascadeTextStyle::Percents, "10% 5% "},
        {{10, 0, 5}, CascadeTextStyle::Percents, "10% 0% 5% "},
        {{10, 0, 5}, CascadeTextStyle::NonZeroPercents, "10% 5% "},
        {{2.5, 12.3456}, CascadeTextStyle::Blanks, "2,5 12,3456 "},
        {{}, CascadeTextStyle::Percents, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cascadeText(c.percents, c.style), QString::fromUtf8(c.text));
}

TEST(CascadeRule, TypedNumbersRoundingAndTheManufacturerFlag)
{
    // The flag is the fifteenth character: "1" there means yes, while an "S" there or an empty
    // text means no.
    EXPECT_TRUE(countsTypedPriceWithTaxes(QString(14, QLatin1Char('0')) + QStringLiteral("1") + QString(55, QLatin1Char('0'))));
    EXPECT_FALSE(countsTypedPriceWithTaxes(QString(14, QLatin1Char('0')) + QStringLiteral("S")));
    EXPECT_FALSE(countsTypedPriceWithTaxes(QString()));

    EXPECT_EQ(readTypedNumber(QStringLiteral("1234,56")), 1234.56);
    // The Brazilian form with its thousands separators; a "." anywhere else is no number.
    EXPECT_EQ(readTypedNumber(QStringLiteral("1.234,56")), 1234.56);
    EXPECT_EQ(readTypedNumber(QStringLiteral("12.345.678,9")), 12345678.9);
    EXPECT_EQ(readTypedNumber(QStringLiteral("-1.500")), -1500.0);
    // Each breaks the grouping: a dot must be followed by three digits, the first group may not be
    // empty, and the comma comes only after the dots.
    for (const char *unreadable : {"1.5", "1.50,00", "1,234.56", "1..234", ".234", "1.234.5"})
        EXPECT_EQ(readTypedNumber(QString::fromLatin1(unreadable)), std::nullopt) << unreadable;
    EXPECT_EQ(readTypedNumber(withoutThousandsDots(QStringLiteral("1.234.567,5"))), 1234567.5);
    EXPECT_EQ(readTypedNumber(QStringLiteral("abc")), std::nullopt);
    // Empty input is 0 here, where readTypedNumber gives no value for what it cannot read.
    EXPECT_EQ(typedNumberOrZero(QString()), 0.0);
    // Of the five dots the first four go and the last stays.
    EXPECT_EQ(withoutThousandsDots(QStringLiteral("1.2.3.4.5.6")), QStringLiteral("12345.6"));
    EXPECT_DOUBLE_EQ(roundMoney(1.00005), 1.0);   // half to even
    EXPECT_DOUBLE_EQ(roundMoney(1.00015), 1.0002);
    EXPECT_DOUBLE_EQ(roundMoney(-2.00025), -2.0002);
    EXPECT_DOUBLE_EQ(roundMoney(4.05999), 4.06);
    EXPECT_EQ(plainNumberText(10.0), QStringLiteral("10"));
    EXPECT_EQ(plainNumberText(0.0), QStringLiteral("0"));
}

ItemPriceInput price(double unit, double quantity)
{
    ItemPriceInput input;
    input.price = unit;
    input.quantity = quantity;
    return input;
}

TEST(CascadeRule, ItemCalculationOfTheItemScreen)
{
    struct Case {
        const char *what;
        ItemPriceInput input;
        ItemCascades cascades;
        double valLiq;
        double valTotImp;
        double valLiqComImp;
        const char *des;
    };
    ItemPriceInput worked = price(100, 2);
    worked.discountPercent = 10;
    worked.ipiRate = 10;
    ItemPriceInput valueDiscount = price(100, 2);
    valueDiscount.discountPercent = 10;
    // Two off the base of the first step bring 90 to 77,14, as in the cascade test above; less the
    // 1 per unit that is 76,14, and for two pieces 152,28.
    valueDiscount.valueDiscountPerUnit = 1;
    ItemPriceInput onItems = price(100, 3);
    // With this switch the order's 10 % lowers the price and the result is one unit's 90; without
    // it the line stays at 3 x 100 = 300.
    onItems.discountOnItems = true;
    ItemPriceInput noTaxes = price(100, 2);
    noTaxes.ipiRate = 10;
    noTaxes.stRate = 20;
    noTaxes.withoutIpi = true;
    // Copies the rates of noTaxes and swaps the switches: two pieces at 100 carry 40 of ST alone
    // there, and 20 of IPI alone here.
    ItemPriceInput noSt = noTaxes;
    noSt.withoutIpi = false;
    noSt.withoutSt = true;

    const Case cases[] = {
        {"item discount, cascade 10 then 5, IPI", worked, {{10, 5}, true, {}, {}}, 153.90, 20.0, 173.90, "10 5 "},
        {"value discount lowers the first step's base", valueDiscount, {{10, 5}, true, {}, {}}, 152.28, 0, 152.28,
         "10 5 "},
        {"a zero step adds no blank entry", price(100, 1), {{10, 0, 5}, true, {3}, {}}, 85.50, 0, 85.50, "10 5 "},
        {"own rows, even a zero, shut the template out", price(100, 1), {{0}, true, {10}, {}}, 100.0, 0, 100.0, ""},
        {"without own rows the template applies", price(100, 1), {{}, false, {10, 5}, {}}, 85.50, 0, 85.50, "10 5 "},
        {"order cascade does not lower the line", price(100, 3), {{}, false, {}, {10}}, 300.0, 0, 300.0, ""},
        {"order cascade on the items gives the unit net", onItems, {{}, false, {}, {10}}, 90.0, 0, 90.0, ""},
        {"without IPI only ST", noTaxes, {}, 200.0, 40.0, 240.0, ""},
        {"without ST only IPI", noSt, {}, 200.0, 20.0, 220.0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ItemPriceResult result = calculateItemPrice(c.input, c.cascades);
        EXPECT_DOUBLE_EQ(result.valLiq, c.valLiq);
        EXPECT_DOUBLE_EQ(result.valTotImp, c.valTotImp);
        EXPECT_DOUBLE_EQ(result.valLiqComImp, c.valLiqComImp);
        EXPECT_EQ(result.des, QString::fromLatin1(c.des));
    }
}

StoredItemValues stored(double typedPrice, double quantity)
{
    StoredItemValues item;
    item.typedPrice = typedPrice;
    item.quantity = quantity;
    return item;
}

TEST(CascadeRule, StoredItemCalculation)
{
    struct Case {
        const char *what;
        StoredItemValues item;
        std::vector<double> itemCascade;
        std::vector<double> orderCascade;
        OrderCalculationSwitches switches;
        double quantity, unitPrice, lineTotal, discount, ipi, orderValue;
        const char *des;
    };
    // 100 less 10 % and 5 % is 85,50, and 10 of IPI on the typed price make the unit price 95,50;
    // the discount is (10 + 4,50) x 2 = 29. With the typed price counting with taxes the unit
    // stays at 85,50 and the order value is 2 x (100 + 10) = 220.
    StoredItemValues worked = stored(100, 2);
    worked.discountPercent = 10;
    worked.ipiRate = 10;
    StoredItemValues net90 = stored(90, 1);
    StoredItemValues valueDiscount = stored(50, 3);
    valueDiscount.valueDiscountPerUnit = 1;
    StoredItemValues noSizes = stored(10, 3);
    StoredItemValues sized = stored(10, 9);
    // 2 + 3 pieces by size replace the typed quantity of 9; noSizes, which sets none, keeps its 3.
    sized.sizes[0] = 2;
    sized.sizes[4] = 3;
    // Twelve thousand five hundred pieces at a price of four places, its discount, a
    // cascade of two, the order's own and both taxes: 12,3456 less 5 % is 11,7283 (0,6173
    // off), less 10 % 10,5555 (1,1728), less 5 % 10,0277 (0,5278); the order's 2,5 % takes
    // 0,2507; IPI 6,5 % and ST 3,875 % of 12,3456 are 0,8025 and 0,4784.
    StoredItemValues fullWidth = stored(12.3456, 12500);
    // With both taxes the unit price is 10,0277 + 0,8025 + 0,4784 = 11,3086. The order value takes
    // the order's 0,2507 off that, 11,0579 x 12500 = 138223,75, and the four discounts, 2,5686 in
    // all, make 32107,50.
    fullWidth.discountPercent = 5;
    fullWidth.ipiRate = 6.5;
    fullWidth.stRate = 3.875;

    // A line of hundreds of millions: 75.361,7971 pieces at 4.568,5552 are 344.294.530,02254992,
    // kept to the ten-thousandth as it is, not as a product of two binary fractions comes close
    // to a half; a half of a ten-thousandth goes to the even digit.
    StoredItemValues huge = stored(4568.5552, 75361.7971);
    // The first three cases tell the two totals apart: the line total is rounded to four decimals,
    // while the order value is the product as it stands, 0,00015 against 0,0002.
    const Case cases[] = {
        {"a line of hundreds of millions", huge, {}, {}, {}, 75361.7971, 4568.5552, 344294530.0225, 0, 0,
         4568.5552 * 75361.7971, ""},
        {"half a ten-thousandth up to the even digit", stored(0.0003, 0.5), {}, {}, {}, 0.5, 0.0003, 0.0002, 0, 0, 0.00015, ""},
        {"half a ten-thousandth down to the even digit", stored(0.0001, 2.5), {}, {}, {}, 2.5, 0.0001, 0.0002, 0, 0, 0.00025,
         ""},
        {"worked example", worked, {5}, {}, {}, 2, 95.50, 191.0, 29.0, 20.0, 191.0, "5% "},
        {"typed price with taxes counts in the order value", worked, {5}, {}, {false, true}, 2, 85.50, 171.0, 29.0,
         20.0, 220.0, "5% "},
        {"zero row: text only", net90, {0}, {}, {}, 1, 90.0, 90.0, 0, 0, 90.0, "0% "},
        {"10 and 5 on 90", net90, {10, 5}, {}, {}, 1, 76.95, 76.95, 13.05, 0, 76.95, "10% 5% "},
        {"order cascade on the order value", stored(100, 2), {}, {10}, {}, 2, 100.0, 200.0, 20.0, 0, 180.0, ""},
        {"order cascade on the items", stored(100, 2), {}, {10}, {true, false}, 2, 90.0, 180.0, 20.0, 0, 180.0, ""},
        {"value discount per unit", valueDiscount, {}, {}, {}, 3, 49.0, 147.0, 3.0, 0, 147.0, ""},
        {"no sizes keeps the typed total", noSizes, {}, {}, {}, 3, 10.0, 30.0, 0, 0, 30.0, ""},
        {"sizes give the quantity of the whole line", sized, {}, {}, {}, 5, 10.0, 50.0, 0, 0, 50.0, ""},
        {"full width", fullWidth, {10, 5}, {2.5}, {}, 12500, 11.3086, 141357.5, 32107.5, 10031.25, 138223.75,
         "10% 5% "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RecalculatedItem line = recalculateItem(c.item, c.itemCascade, c.orderCascade, c.switches);
        EXPECT_DOUBLE_EQ(line.quantity, c.quantity);
        EXPECT_DOUBLE_EQ(line.unitPrice, c.unitPrice);
        EXPECT_DOUBLE_EQ(line.lineTotal, c.lineTotal);
        EXPECT_DOUBLE_EQ(line.discount, c.discount);
        EXPECT_DOUBLE_EQ(line.ipi, c.ipi);
        EXPECT_DOUBLE_EQ(line.orderValue, c.orderValue);
        EXPECT_EQ(line.des, QString::fromLatin1(c.des));
    }
}

} // namespace
