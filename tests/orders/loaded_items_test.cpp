// What tells an item a load set apart from its sizes, and what its papers print of it.
#include "orders/items_loaded_at_sender.h"
#include "orders/loaded_items.h"

#include <gtest/gtest.h>

namespace repquib::testing {

// An item received with pieces other than its sizes add up to was loaded at its sender; pieces
// and sizes that came as single-precision numbers (7,1 as 7,0999999) are the same count, and an
// item without sizes has nothing to differ from. An item without pieces was loaded with none only
// where its line is worth nothing and its order counts its pieces as they came: a writer may leave
// the pieces out of a line (of 10 x 50,00, or even left at 0), and then the order's pieces are not
// its items' as they came.
TEST(LoadedItems, AnItemWhosePiecesAreNotItsSizesWasLoadedAtItsSender)
{
    const struct {
        const char *what;
        ReceivedItemCount item;
        bool orderCountsItsPieces;
        bool loaded;
    } cases[] = {
        {"8 of 10", {8, 10, 400}, true, true},
        {"8 of 10, the line at the 10 ordered", {8, 10, 500}, false, true},
        {"none of 10", {0, 10, 0}, true, true},
        {"the pieces left out", {0, 10, 500}, false, false},
        {"the pieces left out, the line left at 0", {0, 10, 0}, false, false},
        {"12 of 10", {12, 10, 600}, true, true},
        {"as ordered", {10, 10, 500}, true, false},
        {"no sizes", {8, 0, 400}, true, false},
        {"single-precision pieces", {7.0999999, 7.1, 355}, true, false},
        {"single-precision sizes of thousands", {12500.0, 12500.00078, 625000}, true, false},
        {"a fraction loaded", {7.5, 8, 375}, true, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(loadedAtSender(c.item, c.orderCountsItsPieces), c.loaded) << c.what;
    // An order of 36 pieces whose items came with 12: the pieces of an item were left out.
    EXPECT_FALSE(countsItsItemsPieces(36, 12));
    EXPECT_TRUE(countsItsItemsPieces(8, 8.0000001));
    EXPECT_FALSE(countsItsItemsPieces(0, 0)) << "an order waiting for its calculation";
}

// The mark says the pieces loaded and the pieces the sizes ordered, as quantities print.
TEST(LoadedItems, ThePapersMarkAnItemLoadedOtherThanOrdered)
{
    const struct {
        bool loaded;
        double pieces;
        double sizes;
        const char *mark;
    } cases[] = {
        {true, 8, 10, "CARREGADO 8 DE 10"},
        {true, 0, 10, "CARREGADO 0 DE 10"},
        {true, 7.5, 12.25, "CARREGADO 7,5 DE 12,25"},
        {true, 1200, 1500, "CARREGADO 1.200 DE 1.500"},
        {true, 10, 10, ""},
        {true, 8, 0, ""},
        {false, 8, 10, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(loadedShortMark(c.loaded, c.pieces, c.sizes), QString::fromUtf8(c.mark)) << c.mark;
}

} // namespace repquib::testing
