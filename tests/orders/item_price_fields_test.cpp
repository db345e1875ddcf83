/*
 * Tests what happens to the three price texts of the item screen when the unit price or the value
 * discount is left. Each case gives the typed texts, the reference prices and two switches, and
 * check() passes them to the leave function under test, then compares its result and all three
 * texts. Texts use the dot for thousands and the comma for decimals. A last test covers
 * unitPriceCheck, which turns a price text into a number.
 */
#include "orders/item_price_fields.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace repquib {
namespace {

struct FieldCase {
    const char *what;
    // preco is the price a calculated percentage is taken on. precoProOri is the reference that
    // the typed price is compared with: with 100 and 120, a typed 110 counts as below the
    // reference although it is above preco.
    double preco, precoProOri;
    // calDes turns a lower price or a value discount into a percentage. escape means the field is
    // left with Esc, which keeps the typed text unformatted.
    bool calDes, escape;
    const char *valDig, *desconto, *valDes;          // typed
    // False when the text is no number; the shown texts then equal the typed ones, since nothing
    // may change.
    bool ok;
    const char *shownValDig, *shownDesconto, *shownValDes; // shown after leaving
};

// Both leave functions share one signature, so the function to test is passed in as a pointer and
// both tables use the same comparison.
void check(const FieldCase &c, bool (*leave)(ItemPriceFields &, const ItemReferencePrices &, bool, bool))
{
    SCOPED_TRACE(c.what);
    ItemPriceFields fields{QString::fromUtf8(c.valDig), QString::fromUtf8(c.desconto), QString::fromUtf8(c.valDes)};
    EXPECT_EQ(leave(fields, {c.preco, c.precoProOri}, c.calDes, c.escape), c.ok);
    EXPECT_EQ(fields.valDig, QString::fromUtf8(c.shownValDig));
    EXPECT_EQ(fields.desconto, QString::fromUtf8(c.shownDesconto));
    EXPECT_EQ(fields.valDes, QString::fromUtf8(c.shownValDes));
}

// The US locale groups with the comma and puts the dot before the decimals, the reverse of the
// texts tested, so code that asked the default locale would misread "90,00". The default holds for
// the whole process, hence the reset after each test.
class PriceFields : public ::testing::Test {
protected:
    // The machine's locale must not change how prices are read or shown.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

// Without calDes a price below the reference stays as typed and clears the value discount. With
// calDes the list price comes back and the difference becomes a percentage: 20 against 30 gives 10
// / 30, shown as 33,3333. The typed 2,995 lies halfway between 2,99 and 3,00 and goes to the even
// cent, 3,00, so no discount is left against a price of 3.
TEST_F(PriceFields, LeavingTheUnitPriceCountsAPriceBelowTheReferenceAsOneDiscount)
{
    const FieldCase cases[] = {
        {"below the list price: the typed price stays, as the price charged", 100, 100, false, false, "90", "0", "0",
         true, "90,00", "0", "0"},
        {"below the list price: a value discount left from before goes", 100, 100, false, false, "90", "0", "5", true,
         "90,00", "0", "0"},
        {"calculated discount: percentage on the list price", 100, 100, true, false, "90", "0", "0", true,
         "100,00", "10", "0"},
        {"at or above the reference only formats, old discount stays", 100, 100, false, false, "120", "0", "5", true,
         "120,00", "0", "5"},
        {"calculated discount at the list price only formats", 100, 100, true, false, "100", "2", "0", true,
         "100,00", "2", "0"},
        {"thousands separators are read", 1000, 1000, false, false, "1.234,56", "0", "0", true, "1.234,56", "0", "0"},
        {"a large price below the list price", 2000, 2000, false, false, "1.234,56", "0", "0", true,
         "1.234,56", "0", "0"},
        {"below a table price under the list price", 100, 80, false, false, "70", "0", "9", true, "70,00", "0", "0"},
        {"below a table price above the list price", 100, 120, false, false, "110", "0", "9", true, "110,00", "0",
         "0"},
        {"percentage kept to four decimals", 30, 30, true, false, "20", "0", "0", true, "30,00", "33,3333", "0"},
        {"half a cent rounds to the even cent", 3, 3, true, false, "2,995", "0", "0", true, "3,00", "0", "0"},
        {"Esc leaves the price as typed", 100, 100, false, true, "90", "0", "5", true, "90", "0", "0"},
        {"Esc at the reference leaves the text", 1000, 1000, false, true, "1.234,5", "0", "0", true, "1.234,5", "0",
         "0"},
        {"empty price is 0", 0, 0, false, false, "", "0", "0", true, "0,00", "0", "0"},
        {"pasted text that is no number changes nothing", 100, 100, false, false, "abc", "3", "4", false, "abc", "3",
         "4"},
    };
    for (const auto &c : cases)
        check(c, leaveUnitPrice);
}

// With calDes, 10 on a list price of 100 becomes 10 percent and the value goes back to 0,00, while
// 150 would exceed the whole price and stays a value. A value of 0 leaves a percentage typed
// earlier alone. An empty field becomes "0,00", but only "0" on Esc.
TEST_F(PriceFields, LeavingTheValueDiscountFormatsItAndNeverTakesTheWholeListPrice)
{
    const FieldCase cases[] = {
        {"plain value discount", 100, 100, false, false, "100,00", "0", "10", true, "100,00", "0", "10,00"},
        {"thousands separators", 5000, 5000, false, false, "5.000,00", "0", "1.500", true, "5.000,00", "0",
         "1.500,00"},
        {"empty is 0", 100, 100, false, false, "100,00", "0", "", true, "100,00", "0", "0,00"},
        {"Esc only fills an empty field", 100, 100, false, true, "100,00", "0", "", true, "100,00", "0", "0"},
        {"calculated discount: a percentage, value back to 0", 100, 100, true, false, "100,00", "0", "10", true,
         "100,00", "10", "0,00"},
        {"calculated discount keeps a typed percentage when the value is 0", 100, 100, true, false, "100,00", "5",
         "0", true, "100,00", "5", "0,00"},
        {"calculated discount at the list price stays a value", 100, 100, true, false, "100,00", "0", "150", true,
         "100,00", "0", "150,00"},
        {"no number", 100, 100, false, false, "100,00", "0", "x", false, "100,00", "0", "x"},
    };
    for (const auto &c : cases)
        check(c, leaveValueDiscount);
}

TEST_F(PriceFields, UnitPriceCheckReadsUpToFourSeparators)
{
    EXPECT_DOUBLE_EQ(unitPriceCheck(QStringLiteral("1.234,56")), 1234.56);
    // Three dots and a comma make four separators, the most that is read. The next text has six
    // and gives 0, the same answer as an empty text or a price of zero.
    EXPECT_DOUBLE_EQ(unitPriceCheck(QStringLiteral("1.000.000.000,5")), 1000000000.5);
    EXPECT_EQ(unitPriceCheck(QStringLiteral("1.2.3.4.5.6,00")), 0);
    EXPECT_EQ(unitPriceCheck(QString()), 0);
    EXPECT_EQ(unitPriceCheck(QStringLiteral("0,00")), 0);
}

} // namespace
} // namespace repquib
