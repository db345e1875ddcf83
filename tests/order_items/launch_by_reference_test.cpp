/*
 * Tests launching a product by its colours, either as one item that lists them or as one item for
 * each colour. colourList() supplies lines with quantity 0, the tests type quantities into some of
 * them, and the save functions combine those lines with the data of the item screen. Lines left at
 * 0 take no part in either mode. The results are read back from the tables and from the returned
 * save results.
 */
#include "orders/launch_by_reference.h"
#include "tests/order_items/launch_fixture.h"

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

constexpr int kLaunchRep = 52;

class LaunchByReferenceTest : public LaunchTest {
protected:
    static void SetUpTestSuite()
    {
        LaunchTest::SetUpTestSuite();
        // The tests choose the mode through the entry that screen() builds, so the same product
        // serves for modes 2 and 3.
        product(kLaunchRep, 1, QStringLiteral("CAM"), 10, {{QStringLiteral("LANPORREF"), 2}});
        colour(kLaunchRep, 1, 1, QStringLiteral("VERDE"));
        colour(kLaunchRep, 1, 2, QStringLiteral("AZUL"));
        colour(kLaunchRep, 1, 3, QStringLiteral("ROSA"));
    }
    // The item screen after the product was chosen.
    static ItemEntry screen(int pedido, int lanPorRef)
    {
        ItemEntry e = entry(pedido, 1);
        e.manufacturer = kLaunchRep;
        e.codLinha = kLaunchRep;
        e.lanPorRef = lanPorRef;
        e.codDaFabrica = QStringLiteral("CAM");
        e.descricao = QStringLiteral("CAMISA");
        e.valDig = QStringLiteral("1.250,5");
        e.percIpi = QStringLiteral("10");
        e.subTri = QString(); // an empty percentage is 0
        e.corP = QString();
        return e;
    }
};

// The item number counts places in the returned list, not the stored ones: AZUL is entered second
// but gets 1 when sorted by name. A product without colours gives an empty list.
TEST_F(LaunchByReferenceTest, ColoursAreListedInTheirOrderOrByName)
{
    const auto stored = colourList(dm(), kLaunchRep, 1, 1, false);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].referencia, QStringLiteral("VERDE"));
    EXPECT_EQ(stored[2].item, 3);
    EXPECT_EQ(stored[2].qtd, 0);
    const auto byName = colourList(dm(), kLaunchRep, 1, 1, true);
    EXPECT_EQ(byName[0].referencia, QStringLiteral("AZUL"));
    EXPECT_EQ(byName[0].item, 1);
    EXPECT_EQ(byName[2].referencia, QStringLiteral("VERDE"));
    EXPECT_TRUE(colourList(dm(), kLaunchRep, 1, 99, false).empty());
}

TEST_F(LaunchByReferenceTest, ModeTwoSavesOneItemListingTheColours)
{
    const int pedido = newOrder(kLaunchRep);
    auto lines = colourList(dm(), kLaunchRep, 1, 1, true); // AZUL, ROSA, VERDE
    lines[0].qtd = 12;
    lines[2].qtd = 6;
    // ROSA has no quantity and is left out of the text, and the item's quantity is 12 + 6 = 18.
    // Each colour is followed by a space, the last one too.
    EXPECT_EQ(singleLaunch(QStringLiteral("CAMISA"), lines).description, QStringLiteral("CAMISA AZUL->12 VERDE->6 "));
    const ItemSaveResult saved = saveSingleLaunch(dm(), screen(pedido, 2), QStringLiteral("CAMISA"), lines);
    EXPECT_TRUE(saved.saved) << saved.message.toStdString();
    leftForItsCalculation(pedido);
    const auto items = rows(QStringLiteral("DESCRICAO, QTDTOTAL, VALORDIGITADO"), QStringLiteral("IMPPED"), pedido,
                            QStringLiteral("ITEM"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0][0].toString(), QStringLiteral("CAMISA AZUL->12 VERDE->6 "));
    EXPECT_DOUBLE_EQ(items[0][1].toDouble(), 18);

    // Nothing typed: nothing saved.
    for (auto &line : lines)
        line.qtd = 0;
    // A separate order is used, so the refusal cannot come from the product being in the order
    // already.
    EXPECT_FALSE(saveSingleLaunch(dm(), screen(orderTypedByItsTotal(kLaunchRep), 2), QStringLiteral("CAMISA"), lines).saved);
}

TEST_F(LaunchByReferenceTest, ModeThreeSavesOneItemPerColourKeyedByItsLine)
{
    const int pedido = newOrder(kLaunchRep);
    // The discount waits under item 999999, since no item exists yet. Two colours are saved, so
    // the three PERMUL rows expected later fit this one plus one for each item.
    insertPerMul(pedido, 999999, QStringLiteral("CAM"), QStringLiteral("*"), 1, 10);
    auto lines = colourList(dm(), kLaunchRep, 1, 1, false); // VERDE, AZUL, ROSA
    lines[0].qtd = 5;
    lines[2].qtd = 7;
    const auto results = saveLaunchPerColour(dm(), screen(pedido, 3), lines);
    leftForItsCalculation(pedido);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].saved && results[1].saved);
    const auto items = rows(QStringLiteral("COR, DESCRICAO, QTDTOTAL, VALORDIGITADO, IPIPER, SUBTRI"),
                            QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0][0].toString(), QStringLiteral("1"));
    EXPECT_EQ(items[1][0].toString(), QStringLiteral("3"));
    EXPECT_EQ(items[0][1].toString(), QStringLiteral("CAMISA  VERDE    "));
    EXPECT_DOUBLE_EQ(items[1][2].toDouble(), 7);
    for (const auto &item : items) {
        EXPECT_DOUBLE_EQ(item[3].toDouble(), 1250.5); // the price typed once applies to every colour
        EXPECT_DOUBLE_EQ(item[4].toDouble(), 10);
        EXPECT_DOUBLE_EQ(item[5].toDouble(), 0);
    }
    // The pending discount goes to every colour item.
    EXPECT_EQ(rows(QStringLiteral("ITEM"), QStringLiteral("PERMUL"), pedido, QStringLiteral("ITEM")).size(), 3u);

    // Launching again refuses the colours already in the order with the short message.
    const auto again = saveLaunchPerColour(dm(), screen(pedido, 3), lines);
    // AZUL, with quantity 0, gives no result at all, while a refused colour still gives one with
    // its message.
    ASSERT_EQ(again.size(), 2u);
    EXPECT_FALSE(again[0].saved);
    EXPECT_EQ(again[0].message, QStringLiteral("Já lançado "));
}

} // namespace
} // namespace repquib::testing
