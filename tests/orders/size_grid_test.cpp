/*
 * Checks how the quantities of an item are split over its sizes. A product's sizes give the
 * captions of the slots, the boxes typed under them are added up, and placeInColumns moves them to
 * the columns whose grid title matches the size. loadSavedSlots goes the other way, from saved
 * columns back to boxes. Most tests use plain values; the last one reads sizes and titles from the
 * database through SizeGridCatalogue and passes them to fillItemSizes.
 */
#include "orders/size_grid.h"
#include "tests/orders/order_items_fixture.h"

#include "data/schema.h"
#include "data/table_rows.h"

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

// Numbers the sizes from 1 in the order given, as a product with an unbroken sequence would have
// them.
std::vector<ProductSize> sizesOf(std::initializer_list<const char *> names)
{
    std::vector<ProductSize> sizes;
    int n = 0;
    for (const char *name : names)
        sizes.push_back({++n, QString::fromLatin1(name)});
    return sizes;
}

// Fills the slots from the first on and leaves the rest empty. The index is not checked, so a list
// must not be longer than SlotTexts.
SlotTexts gridTexts(std::initializer_list<const char *> values)
{
    SlotTexts out;
    int n = 0;
    for (const char *value : values)
        out[n++] = QString::fromLatin1(value);
    return out;
}

// Two results look alike but differ: a blank " " for 0 and for whatever cannot be read as a
// number, and an empty text for a number outside 0 to 7. A number held as text counts, so "4"
// gives D.
TEST(SizeGridLetter, GridNumbersOneToSevenAreLettersZeroOrEmptyABlankOthersNothing)
{
    const struct {
        QVariant seqTam;
        const char *letter;
    } cases[] = {
        {1, "A"}, {2, "B"}, {3, "C"}, {7, "G"}, {QStringLiteral("4"), "D"},
        {0, " "}, {QVariant(), " "}, {QString(), " "}, {QStringLiteral("x"), " "},
        {8, ""}, {15, ""}, {-1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seqTam.toString().toStdString());
        EXPECT_EQ(sizeGridLetter(c.seqTam), QString::fromLatin1(c.letter));
    }
}

TEST(SizeSlots, CaptionsTakeTheFirstFifteenSizesAndAProductWithoutSizesGetsQtd)
{
    EXPECT_EQ(slotCaptions({}), gridTexts({"Qtd."}));
    std::vector<ProductSize> eighteen;
    for (int n = 1; n <= 18; ++n)
        eighteen.push_back({n, QString::number(30 + n)});
    const SlotTexts captions = slotCaptions(eighteen);
    EXPECT_EQ(captions[0], QStringLiteral("31"));
    // The last slot holds the fifteenth size, 30 + 15 = 45; sizes 46 to 48 get no caption.
    EXPECT_EQ(captions[14], QStringLiteral("45"));
}

TEST(SizeSlots, ClicksCountUpFromTheCounterNeverBelowZero)
{
    EXPECT_EQ(clickedCounter(0), 1);
    EXPECT_EQ(clickedCounter(3), 4);
    // -5 + 1 is -4, which is raised to 0.
    EXPECT_EQ(clickedCounter(-5), 0);
}

TEST(SizeSlots, TotalCountsTheBoxesOfMatchingSlotsOnly)
{
    const auto sizes = sizesOf({"P", "M", "G"});
    // A box counts only while its caption still names the size at that place: with GG over the
    // slot of M the 3 is left out and 2 + 4 = 6 remains. Without the product check, or for a
    // product without sizes, the first box alone is the total, so the 7 in the last case is
    // ignored.
    const struct {
        const char *what;
        SlotTexts captions;
        SlotTexts boxes;
        bool noProductCheck;
        std::vector<ProductSize> sizes;
        double total;
    } cases[] = {
        {"every slot", gridTexts({"P", "M", "G"}), gridTexts({"2", "3", "4"}), false, sizes, 9},
        {"empty and unreadable boxes count 0", gridTexts({"P", "M", "G"}), gridTexts({"", "x", "4"}), false, sizes, 4},
        {"a slot captioned with another size", gridTexts({"P", "GG", "G"}), gridTexts({"2", "3", "4"}), false, sizes, 6},
        {"without product check only T1", gridTexts({"P", "M", "G"}), gridTexts({"2,5", "3", "4"}), true, sizes, 2.5},
        {"product without sizes, decimal comma", gridTexts({"Qtd."}), gridTexts({"1,5", "7"}), false, {}, 1.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(totalQuantity(c.sizes, c.captions, c.boxes, c.noProductCheck), c.total);
    }
    std::vector<ProductSize> eighteen;
    SlotTexts boxes;
    for (int n = 1; n <= 18; ++n)
        eighteen.push_back({n, QString::number(n)});
    // Every box holds 1, so the total equals the number of slots counted: 15, although the product
    // has 18 sizes.
    boxes.fill(QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(totalQuantity(eighteen, slotCaptions(eighteen), boxes, false), 15);
}

TEST(SizeSlots, QuantitiesLandInTheColumnsTitledWithTheirSize)
{
    const auto sizes = sizesOf({"P", "M", "XG"});
    const SlotTexts captions = gridTexts({"P", "M", "XG"});
    const SlotTexts boxes = gridTexts({"2", "3", "4"});

    // The titles begin with PP, so each quantity moves one column to the right of its slot: P's 2
    // lands in column 1 and M's 3 in column 2.
    const SizeColumns grid = placeInColumns(sizes, captions, boxes, false, QStringLiteral("C"),
                                            gridTexts({"PP", "P", "M", "G"}));
    EXPECT_EQ(grid.tipo, QStringLiteral("C"));
    EXPECT_EQ(grid.columns[0], 0);
    EXPECT_EQ(grid.columns[1], 2);
    EXPECT_EQ(grid.columns[2], 3);
    EXPECT_DOUBLE_EQ(grid.total, 9) << "XG is no title: total only";

    // A title that occurs twice receives the quantity in both columns, so the columns may add up
    // to more than was typed.
    const SizeColumns twice = placeInColumns(sizes, captions, boxes, false, QStringLiteral("A"),
                                             gridTexts({"M", ".", "M"}));
    EXPECT_EQ(twice.columns[0], 3);
    EXPECT_EQ(twice.columns[2], 3);

    // When no size finds a title, the grid letter is dropped as well, but the total of 9 is kept.
    const SizeColumns none = placeInColumns(sizes, captions, boxes, false, QStringLiteral("A"), gridTexts({"U"}));
    EXPECT_TRUE(none.tipo.isEmpty());
    EXPECT_DOUBLE_EQ(none.total, 9);

    // P is a title here, yet without the product check nothing is placed; only the first box, 2,
    // reaches the total.
    const SizeColumns unchecked = placeInColumns(sizes, captions, boxes, true, QStringLiteral("A"), gridTexts({"P"}));
    EXPECT_TRUE(unchecked.tipo.isEmpty());
    EXPECT_EQ(unchecked.columns[0], 0);
    EXPECT_DOUBLE_EQ(unchecked.total, 2);
}

TEST(SizeSlots, ASavedItemGoesBackIntoTheSlotsCaptionedWithItsSizes)
{
    std::vector<ProductSize> sizes{{1, "P"}, {2, "M"}, {3, "G"}};
    const SlotTexts captions = gridTexts({"P", "M", "G"});
    std::array<QVariant, kSizeSlots> columns;
    columns[0] = 2.0;
    columns[1] = 5.6;
    columns[2] = QVariant(); // null column shows 0

    const LoadedSlots loaded = loadSavedSlots(sizes, captions, QStringLiteral("A"), 10.0, columns);
    EXPECT_EQ(loaded.boxes[0], QStringLiteral("2"));
    EXPECT_EQ(loaded.boxes[1], QStringLiteral("5,6")) << "as saved: saved again, the item keeps it";
    EXPECT_EQ(loaded.boxes[2], QStringLiteral("0"));
    // A slot without a size stays unset, unlike the null column above, which belongs to a size and
    // shows "0".
    EXPECT_FALSE(loaded.boxes[3].has_value());
    EXPECT_EQ(loaded.counter1, 2);

    // Without sizes there are no columns to read: the item's total goes into the first box and
    // into the counter.
    const LoadedSlots plain = loadSavedSlots({}, gridTexts({"Qtd."}), QString(), 7.0, {});
    EXPECT_EQ(plain.boxes[0], QStringLiteral("7"));
    EXPECT_EQ(plain.counter1, 7);
    const LoadedSlots fabric = loadSavedSlots({}, gridTexts({"Qtd."}), QString(), 12500.5, {});
    // The box text has no thousands separator, unlike the stock label of the product data.
    EXPECT_EQ(fabric.boxes[0], QStringLiteral("12500,5"));
    EXPECT_EQ(fabric.counter1, 12500.5) << "a click counts on from it: 12501,5";

    // The caption matches and the first column holds 2, but sequence 16 lies beyond the fifteen
    // slots, so nothing is loaded.
    std::vector<ProductSize> outside{{16, "P"}};
    const LoadedSlots nothing = loadSavedSlots(outside, gridTexts({"P"}), QStringLiteral("A"), 1.0, columns);
    EXPECT_FALSE(nothing.boxes[0].has_value());
}

// Manufacturer 8 and class 1 are fixed in addSize; the tests vary only the product and its sizes.
class SizeGridCatalogueTest : public OrderTest {
protected:
    static void addSize(int product, int seq, const QString &name)
    {
        insertRow(dm().QTransf, schemaTable(QStringLiteral("TAMPRO")),
                  {{QStringLiteral("CODIGOFORNECEDOR"), 8}, {QStringLiteral("CODIGOCLASSE"), 1},
                   {QStringLiteral("SEQUENCIA"), product}, {QStringLiteral("SEQUENCIATAM"), seq},
                   {QStringLiteral("TAMANHO"), name}});
    }
};

TEST_F(SizeGridCatalogueTest, SizesComeInTheirOrderAndTheGridTitlesPlaceThem)
{
    // Inserted as G, P, M with sequences 3, 1, 2, so only sorting by SEQUENCIATAM gives P, M, G.
    // The size of product 2 must not appear among them.
    addSize(1, 3, QStringLiteral("G"));
    addSize(1, 1, QStringLiteral("P"));
    addSize(1, 2, QStringLiteral("M"));
    addSize(2, 1, QStringLiteral("U"));
    insertRow(dm().QTransf, schemaTable(QStringLiteral("REPTAM")),
              {{QStringLiteral("CODIGOREP"), 8}, {QStringLiteral("SEQ"), 3}, {QStringLiteral("T1"), QStringLiteral("P")},
               {QStringLiteral("T2"), QStringLiteral("M")}, {QStringLiteral("T3"), QStringLiteral("G")}});
    SizeGridCatalogue catalogue(dm());
    const auto sizes = catalogue.productSizes(8, 1, 1);
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(slotCaptions(sizes), gridTexts({"P", "M", "G"}));
    EXPECT_EQ(sizes[2].sequenciaTam, 3);
    EXPECT_TRUE(catalogue.productSizes(8, 1, 9).empty());

    const SlotTexts boxes = gridTexts({"1", "", "4"});
    // Grid 3 becomes the letter C. The empty middle box counts as 0, so the total is 1 + 4 = 5.
    const ItemSizeFill fill = fillItemSizes(catalogue, 8, 3, sizes, slotCaptions(sizes), boxes, false);
    ASSERT_FALSE(fill.refused);
    EXPECT_EQ(fill.columns.tipo, QStringLiteral("C"));
    EXPECT_EQ(fill.columns.columns[0], 1);
    EXPECT_EQ(fill.columns.columns[2], 4);
    EXPECT_DOUBLE_EQ(fill.columns.total, 5);

    // Manufacturer 8 has no grid 5, which ends like a grid without matching titles: no letter, but
    // the total stays.
    const ItemSizeFill missingGrid = fillItemSizes(catalogue, 8, 5, sizes, slotCaptions(sizes), boxes, false);
    EXPECT_TRUE(missingGrid.columns.tipo.isEmpty());
    EXPECT_DOUBLE_EQ(missingGrid.columns.total, 5);

    // sizeGridLetter turns these same values into a blank, but for a product with sizes the fill
    // is refused.
    for (const QVariant &bad : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("x"))}) {
        SCOPED_TRACE(bad.toString().toStdString());
        EXPECT_TRUE(fillItemSizes(catalogue, 8, bad, sizes, slotCaptions(sizes), boxes, false).refused);
    }
    // A product without sizes needs no grid, so the null grid number that was refused above is
    // accepted here.
    const ItemSizeFill noSizes = fillItemSizes(catalogue, 8, QVariant(), {}, gridTexts({"Qtd."}), gridTexts({"3"}), false);
    EXPECT_FALSE(noSizes.refused);
    EXPECT_DOUBLE_EQ(noSizes.columns.total, 3);
}

} // namespace
} // namespace repquib::testing
