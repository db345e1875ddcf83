// The client's remarks in the order window: when they show or apply, and how
// saving and deleting report what happened.
#include "orders/client_remarks.h"
#include "tests/orders/header_rows.h"
#include "tests/orders/order_fixture.h"

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

// Covers the remark kept per client and manufacturer, from the stored row to the decision what to
// do with it. The first test saves, reads back and deletes through one object, the second feeds
// flag combinations to a function that needs no database. Manufacturer 0 stands for the general
// remark.
TEST(ClientRemarks, SaveCreatesOrChangesTheRowAndDeleteSaysWhetherOneWent)
{
    OrderFixture f;
    ClientRemarks remarks(f.dm());
    EXPECT_FALSE(remarks.find(1, 5).has_value());

    remarks.save(1, 5, {QStringLiteral("Entregar só à tarde"), true, false});
    auto stored = remarks.find(1, 5);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->observacao, QStringLiteral("Entregar só à tarde"));
    EXPECT_TRUE(stored->apresenta);
    EXPECT_FALSE(stored->trans);

    remarks.save(1, 5, {QStringLiteral("Cobrar frete"), false, true});
    // Read again because the earlier result still holds the first text and flags.
    stored = remarks.find(1, 5);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->observacao, QStringLiteral("Cobrar frete"));
    EXPECT_FALSE(stored->apresenta);
    EXPECT_TRUE(stored->trans);
    // One row after two saves shows that the second changed the first instead of adding to it.
    EXPECT_EQ(scalarOf(f.dm().DalmorQuib, QStringLiteral("select count(*) from CLIOBS")).toInt(), 1);
    EXPECT_FALSE(remarks.find(1, 0).has_value());  // the general remark is another row

    EXPECT_TRUE(remarks.remove(1, 5));
    // The row went with the call before, so this one reports that nothing was deleted.
    EXPECT_FALSE(remarks.remove(1, 5));
    EXPECT_FALSE(remarks.find(1, 5).has_value());
}

TEST(ClientRemarks, ShowingFollowsApresentaAndTrans)
{
    // The panel follows apresenta alone. Copying needs trans, and for a general remark apresenta
    // as well: false, true gives a copy when general is false and none when it is true.
    const struct {
        bool apresenta, trans, general;
        bool showPanel, copyToOrder;
    } cases[] = {
        {true, true, false, true, true},    {true, false, false, true, false},
        {false, true, false, false, true},  // silently becomes the order's remark
        {false, false, false, false, false}, {true, true, true, true, true},
        {false, true, true, false, false},  // a general remark not shown is not applied
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.apresenta << c.trans << c.general);
        const RemarkShowing showing = remarkShowing({QStringLiteral("x"), c.apresenta, c.trans}, c.general);
        EXPECT_EQ(showing.showPanel, c.showPanel);
        EXPECT_EQ(showing.copyToOrder, c.copyToOrder);
    }
}
