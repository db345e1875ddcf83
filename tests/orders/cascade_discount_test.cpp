/*
 * Tests the percentages of cascading discounts as they are stored for items, for an order and in
 * the template, and the item price worked out from them. The tests work on orders in the fixture's
 * database, add and delete rows through CascadeDiscounts or the entry panel, and read them back.
 * Item rows typed before their item is saved are pending, filed under order, product and colour.
 */
#include "orders/cascade_discount.h"
#include "orders/cascade_discount_panel.h"
#include "tests/notice_catcher.h"
#include "tests/orders/order_items_fixture.h"

#include <QLineEdit>

namespace repquib::testing {
namespace {

class CascadeDiscountTest : public OrderTest {};

std::vector<double> percents(const std::vector<SeqPercent> &rows)
{
    std::vector<double> result;
    for (const SeqPercent &row : rows)
        result.push_back(row.percentual);
    return result;
}

// An empty colour and "." both mean none and are filed as "*", so the first two rows share one
// cascade with the numbers 1 and 2, and either spelling finds them again.
TEST_F(CascadeDiscountTest, ItemRowsAreFiledByProductAndColourWithStarsForNone)
{
    const int pedido = orderTypedByItsTotal();
    CascadeDiscounts discounts(dm(), pedido);
    discounts.addItemPercent(QString(), QStringLiteral("."), 10);
    discounts.addItemPercent(QString(), QString(), 5);
    discounts.addItemPercent(QStringLiteral("REF1"), QStringLiteral("AZUL"), 2.5);

    const std::vector<PerMulRow> none = discounts.itemRows(QString(), QString());
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0].produto, QStringLiteral("*"));
    EXPECT_EQ(none[0].cor, QStringLiteral("*"));
    EXPECT_EQ(none[0].item, kPendingItem);
    EXPECT_EQ(none[0].seq, 1);
    EXPECT_EQ(none[1].seq, 2);
    EXPECT_EQ(discounts.itemRows(QStringLiteral("REF1"), QStringLiteral("AZUL")).size(), 1u);

    discounts.deleteItemRow(none[0]);
    const std::vector<PerMulRow> left = discounts.itemRows(QString(), QStringLiteral("."));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].percentual, 5.0);
}

// The first colour has exactly 20 characters and passes without a notice; the second has 25 and
// warns. The row is stored in both cases, so the notice does not stop the entry.
TEST_F(CascadeDiscountTest, ADiscountTypedForAColourLongerThanTheSendCarriesWarnsAndIsStored)
{
    const int pedido = orderTypedByItsTotal();
    // The discount packet that sends the order to the central office carries 20 characters of it.
    for (const QString &colour : {QStringLiteral("VERDE MUSGO ESCURO M"), QStringLiteral("VERDE MUSGO ESCURO MESCLA")}) {
        SCOPED_TRACE(colour.toStdString());
        CascadeDiscountPanel panel(dm());
        panel.itemUnderEntry = [&] { return CascadeDiscountPanel::ItemUnderEntry{pedido, QStringLiteral("REF1"), colour}; };
        panel.open(CascadeDiscountPanel::Mode::Item);
        panel.PerMul()->setText(QStringLiteral("5"));
        // Created once the panel is open, so that the notices counted are those of the click.
        NoticeCatcher catcher;
        panel.Button25Click();
        EXPECT_EQ(CascadeDiscounts(dm(), pedido).itemRows(QStringLiteral("REF1"), colour).size(), 1u);
        if (colour.size() <= 20) {
            EXPECT_TRUE(catcher.notices.isEmpty());
            continue;
        }
        ASSERT_EQ(catcher.notices.size(), 1);
        EXPECT_EQ(catcher.notices[0], QStringLiteral("A COR \"VERDE MUSGO ESCURO MESCLA\" TEM 25 CARACTERES E O DESCONTO VAI "
                                                     "PARA A CENTRAL COM NO MÁXIMO 20 - ESTE PEDIDO NÃO SERÁ ENVIADO ATÉ "
                                                     "QUE A COR SEJA ENCURTADA"));
    }
}

TEST_F(CascadeDiscountTest, OrderRowsAndTheTemplateNumberAfterTheirLastRow)
{
    const int pedido = orderTypedByItsTotal();
    CascadeDiscounts discounts(dm(), pedido);
    discounts.addOrderPercent(10);
    discounts.addOrderPercent(5);
    // With row 1 gone, row 2 is still the last, so the next percentage gets 3; numbering by the
    // count of rows would give 2 again.
    discounts.deleteOrderRow(1);
    discounts.addOrderPercent(3);
    const std::vector<SeqPercent> order = discounts.orderRows();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[1].seq, 3);
    EXPECT_EQ(percents(order), (std::vector<double>{5, 3}));

    discounts.clearTemplate();
    EXPECT_FALSE(discounts.templateHasRows());
    discounts.addTemplatePercent(10);
    discounts.addTemplatePercent(20);
    discounts.deleteTemplateRow(1);
    discounts.addTemplatePercent(30);
    EXPECT_TRUE(discounts.templateHasRows());
    EXPECT_EQ(percents(discounts.templateRows()), (std::vector<double>{20, 30}));
    discounts.clearTemplate();
    EXPECT_TRUE(discounts.templateRows().empty());
}

// Rows typed for an item that was never saved must not reach a later item.
TEST_F(CascadeDiscountTest, AbandoningAnItemDeletesOnlyThePendingRowsOfItsOrder)
{
    const int pedido = orderTypedByItsTotal();
    const int other = orderTypedByItsTotal();
    // Item 1 stands for a saved item. It shares product REF1 with a pending row, so the clearing
    // has to go by the pending mark and the order, not by the product.
    insertPerMul(pedido, 1, QStringLiteral("REF1"), QStringLiteral("*"), 1, 10);
    CascadeDiscounts(dm(), pedido).addItemPercent(QStringLiteral("REF1"), QString(), 5);
    CascadeDiscounts(dm(), pedido).addItemPercent(QStringLiteral("REF2"), QString(), 7);
    CascadeDiscounts(dm(), other).addItemPercent(QStringLiteral("REF1"), QString(), 3);

    CascadeDiscounts(dm(), pedido).clearPending();

    const auto left = rows(QStringLiteral("ITEM, PERCENTUAL"), QStringLiteral("PERMUL"), pedido, QStringLiteral("SEQ"));
    EXPECT_EQ(left, (std::vector<QVariantList>{{1, 10.0}}));
    EXPECT_EQ(rows(QStringLiteral("ITEM"), QStringLiteral("PERMUL"), other, QStringLiteral("SEQ")).size(), 1u);
}

TEST_F(CascadeDiscountTest, ItemCalculationReadsTheThreeCascades)
{
    const int pedido = orderTypedByItsTotal();
    CascadeDiscounts discounts(dm(), pedido);
    discounts.clearTemplate();
    discounts.addItemPercent(QStringLiteral("REF1"), QString(), 10);
    discounts.addItemPercent(QStringLiteral("REF1"), QString(), 5);
    discounts.addOrderPercent(10);

    ItemPriceInput input;
    input.price = 100;
    input.quantity = 2;
    input.discountPercent = 10;
    input.ipiRate = 10;
    const ItemPriceResult result = discounts.calculateItem(input, QStringLiteral("REF1"), QStringLiteral("."));
    // 100 less the item's 10 % is 90, less 10 % is 81, less 5 % is 76,95; two pieces make 153,90.
    // The order's 10 % takes the unit to 69,255, and IPI of 10 % on the price of 100 adds 20 for
    // two.
    EXPECT_DOUBLE_EQ(result.valLiq, 153.90);
    EXPECT_DOUBLE_EQ(result.valLiqFin, 69.255);
    EXPECT_DOUBLE_EQ(result.valLiqComImp, 173.90);
    EXPECT_EQ(result.des, QStringLiteral("10 5 "));

    input.discountOnItems = true;
    // With the order's discount on the items the result is the net of one unit, not multiplied by
    // the quantity of 2.
    EXPECT_DOUBLE_EQ(discounts.calculateItem(input, QStringLiteral("REF1"), QString()).valLiq, 69.255);
}

} // namespace
} // namespace repquib::testing
