// The commission split of an order and its two commission percentages.
#include "orders/commission_split.h"
#include "orders/commission_split_panel.h"
#include "tests/orders/header_rows.h"
#include "tests/orders/order_fixture.h"

#include <QTableWidget>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Covers how an order's commission is shared among the sales people, from loading and saving the
// shares to editing them in the panel, and the two percentages kept on the order itself. Shares
// are loaded as one entry per sales person, changed in memory or in the grid, and saved as a
// whole; the tests then look at RATCOM directly to see which rows exist. Sales people are entered
// out of order so that the sorting of the list shows.
class CommissionSplitTest : public ::testing::Test {
protected:
    CommissionSplitTest()
    {
        f.addClient(1, QStringLiteral("LOJA"));
        f.addManufacturer(5, QStringLiteral("ZETA"), 0);
        f.addSalesPerson(2, QStringLiteral("RUI"));
        f.addSalesPerson(1, QStringLiteral("BETO"));
        f.addSalesPerson(3, QStringLiteral("CARLA"));
        f.addTypedOrder(100, 1, 5);
        f.addTypedOrder(101, 1, 5);
    }

    int rows(int pedido)
    {
        return scalarOf(f.dm().DalmorQuib, QStringLiteral("select count(*) from RATCOM where PEDIDO = ?"), {pedido})
            .toInt();
    }

    // GoogleTest builds a new fixture object for each test, so the constructor's entries are made
    // anew every time.
    OrderFixture f;
};

} // namespace

TEST_F(CommissionSplitTest, SaveAndReloadInsertsUpdatesAndDeletesWithoutZeroRows)
{
    CommissionSplit split(f.dm());
    QList<CommissionShare> shares = split.load(100);
    ASSERT_EQ(shares.size(), 3);
    EXPECT_EQ(shares[0].vendedor, QStringLiteral("1 - BETO"));
    // The list goes by name, not by code: BETO, CARLA, RUI. Index 2 is therefore sales person 2,
    // which the queries below rely on.
    EXPECT_EQ(shares[2].vendedor, QStringLiteral("2 - RUI"));
    for (const CommissionShare &share : shares)
        EXPECT_EQ(share.percentual, 0.0);

    ASSERT_TRUE(split.save(100, shares));  // nothing changed: nothing written
    EXPECT_EQ(rows(100), 0);

    shares[0].percentual = 2.5;
    shares[2].percentual = 1.0;
    ASSERT_TRUE(split.save(100, shares));
    // Two shares were set; CARLA's stays at zero and gets no row.
    EXPECT_EQ(rows(100), 2);
    EXPECT_EQ(rows(101), 0);

    shares = split.load(100);
    EXPECT_EQ(shares[0].percentual, 2.5);
    EXPECT_EQ(shares[1].percentual, 0.0);
    EXPECT_EQ(shares[2].percentual, 1.0);

    shares[0].percentual = 0;    // stored share set to 0: its row goes
    shares[2].percentual = 4.0;  // stored share changed
    ASSERT_TRUE(split.save(100, shares));
    // Of the two rows one is deleted and the other changed in place, leaving only sales person 2
    // with 4.0.
    EXPECT_EQ(rows(100), 1);
    EXPECT_EQ(scalarOf(f.dm().DalmorQuib, QStringLiteral("select COMISSAO from RATCOM where PEDIDO = 100 and VENDEDOR = 2"))
                  .toDouble(),
              4.0);
    EXPECT_EQ(scalarOf(f.dm().DalmorQuib, QStringLiteral("select count(*) from RATCOM where COMISSAO = 0")).toInt(), 0);
}

TEST_F(CommissionSplitTest, ASplitForNoStoredOrderWritesNothing)
{
    CommissionSplit split(f.dm());
    QList<CommissionShare> shares = split.load(100);
    // Without a share above zero there would be nothing to write, and the empty table at the end
    // would prove nothing.
    shares[0].percentual = 3;
    for (int pedido : {0, -1, 999}) {
        SCOPED_TRACE(pedido);
        EXPECT_FALSE(split.save(pedido, shares));
    }
    EXPECT_EQ(scalarOf(f.dm().DalmorQuib, QStringLiteral("select count(*) from RATCOM")).toInt(), 0);
}

TEST_F(CommissionSplitTest, PercentageTextsThatAreNotNumbersStoreZero)
{
    // A comma is the decimal sign, and 125 shows that values above 100 are stored as typed. The
    // cases write to the same order in turn, so the zeros of the second must replace the 125 and
    // 3.5 of the first. In the last, the unreadable text becomes 0 while its neighbour is still
    // stored as 2.
    const struct {
        QString rep, ven;
        double perComRep, perComVen;
    } cases[] = {
        {QStringLiteral("125"), QStringLiteral("3,5"), 125, 3.5},
        {QString(), QString(), 0, 0},  // Esc with the fields emptied
        {QStringLiteral("abc"), QStringLiteral("2"), 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rep.toStdString());
        ASSERT_TRUE(GravaAjustes(f.dm(), 100, commissionsFromTexts(c.rep, c.ven)));
        EXPECT_EQ(f.orderValue(100, QStringLiteral("PERCOMREP")).toDouble(), c.perComRep);
        EXPECT_EQ(f.orderValue(100, QStringLiteral("PERCOMVEN")).toDouble(), c.perComVen);
    }
    EXPECT_FALSE(GravaAjustes(f.dm(), 999, {1, 1}));
}

// The panel shows three places; a share typed with four is kept whole when the panel is
// opened again and left without a change, so the shares still add up to the whole.
TEST_F(CommissionSplitTest, ThePanelLeftUnchangedKeepsEveryPlaceOfTheStoredShares)
{
    CommissionSplit split(f.dm());
    CommissionSplitPanel panel;
    auto *grid = panel.findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grid, nullptr);
    // Opening fills the grid with a row per sales person; the cells written below do not exist
    // before that.
    panel.open(split.load(100), QPoint());
    const QStringList typed{QStringLiteral("33,3333"), QStringLiteral("33,3333"), QStringLiteral("33,3334")};
    for (int row = 0; row < typed.size(); ++row)
        grid->item(row, 1)->setText(typed.at(row));
    ASSERT_TRUE(split.save(100, panel.shares()));

    panel.open(split.load(100), QPoint());
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("33,333"));
    // Saving what the cells show would store three times 33.333, together 99.999 instead of 100.
    ASSERT_TRUE(split.save(100, panel.shares()));
    EXPECT_EQ(scalarOf(f.dm().DalmorQuib, QStringLiteral("select sum(COMISSAO) from RATCOM where PEDIDO = 100")).toDouble(),
              100.0);
    // The third row is RUI, code 2. Its 33.3334 looks the same as the others at three places, so
    // only the stored value tells whether the last place survived.
    EXPECT_EQ(scalarOf(f.dm().DalmorQuib, QStringLiteral("select COMISSAO from RATCOM where PEDIDO = 100 and VENDEDOR = 2"))
                  .toDouble(),
              33.3334);
}
