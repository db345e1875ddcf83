#include "order_items/order_item_list.h"
#include "tests/realistic/realistic_installation.h"

#include "data/dmtab.h"
#include "data/statement.h"

namespace repquib::testing {
namespace {

using FullWidthItemListTest = RealisticInstallationTest;

// The list sums an item's sizes into its quantity as soon as the user stands on it: a
// size with its decimals (the first size box takes a comma) keeps them in the sum.
TEST_F(FullWidthItemListTest, QuantitySummedFromTheSizesKeepsTheirDecimals)
{
    RealisticOrder order = installation().orderOfAThousand(RealisticInstallation::kWithSizeGrids,
                                                           RealisticInstallation::termCondition());
    RealisticItem &item = order.items.front();
    item.product = installation().sizedProduct();
    item.tipo = QStringLiteral("A");
    item.sizes[0] = 12500.5;
    item.sizes[1] = 99999.99;
    item.sizes[7] = 3;
    item.quantity = 112503.49;
    const int pedido = installation().addOrder(order);

    OrderItemList list(dm(), pedido);
    EXPECT_DOUBLE_EQ(list.sumQuantity(1), 112503.49);
    EXPECT_DOUBLE_EQ(Statement(dm().DalmorQuib, QStringLiteral("select QTDTOTAL from IMPPED where PEDIDO = ?"))
                         .scalar({pedido})
                         .toDouble(),
                     112503.49);
}

} // namespace
} // namespace repquib::testing
