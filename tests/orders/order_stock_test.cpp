// The stock exit of orders and its reversal as the effectuation of a load runs them:
// for each of its orders the reversal and then the exit, inside its own transactions,
// so that all of it lands or none.
#include "orders/order_stock.h"
#include "orders/order_write.h"
#include "tests/orders/order_operations_fixture.h"

namespace repquib::testing {
namespace {

class OrderStockTest : public OrderOperationsTest {
protected:
    static std::vector<double> quantities(int pedido)
    {
        std::vector<double> result;
        for (const QVariantList &row : rows(QStringLiteral("QTDSAIDA"), QStringLiteral("MOVESTS"), pedido, QStringLiteral("ID")))
            result.push_back(row.at(0).toDouble());
        return result;
    }
    // The reversal and then the exit of each order, as one load effectuation.
    static void replaceExits(const std::vector<int> &orders, bool commit)
    {
        OrderWrite write(dm());
        OrderStock stock(dm());
        for (int pedido : orders) {
            stock.EstornaEstoquePedido(pedido);
            stock.BaixaEstoquePedido(pedido);
        }
        if (commit)
            write.commit();
    }
};

TEST_F(OrderStockTest, ReplacingTheExitsOfALoadsOrdersLandsWholeOrNotAtAll)
{
    addProduct(141, QStringLiteral("C141"), 20);
    addProduct(142, QStringLiteral("C142"), 20);
    const int a = newOrder();
    addItem(a, 1, 141, QStringLiteral("C141"), 10);
    addItem(a, 2, 142, QStringLiteral("C142"), 3);
    const int b = newOrder();
    addItem(b, 1, 141, QStringLiteral("C141"), 2);
    // Their calculation is not this test's: it takes their stock out as a load does.
    for (const int saved : {a, b})
        leftForItsCalculation(saved);
    const int empty = orderTypedByItsTotal();
    replaceExits({a, b, empty}, true);
    EXPECT_DOUBLE_EQ(stock(141), 8);
    EXPECT_DOUBLE_EQ(stock(142), 17);
    EXPECT_EQ(movementCount(empty), 0) << "an order without items writes nothing";

    // The load took 6 of the first item instead of 10.
    runMain(QStringLiteral("update IMPPED set QTDTOTAL = 6 where PEDIDO = ? and ITEM = 1"), {a});
    replaceExits({a, b, empty}, false);
    EXPECT_DOUBLE_EQ(stock(141), 8) << "nothing committed, nothing changed";
    EXPECT_EQ(quantities(a), (std::vector<double>{10, 3}));
    EXPECT_EQ(quantities(b), std::vector<double>{2});

    replaceExits({a, b, empty}, true);
    EXPECT_DOUBLE_EQ(stock(141), 12) << "4 higher than after the first exit";
    EXPECT_DOUBLE_EQ(stock(142), 17);
    EXPECT_EQ(quantities(a), (std::vector<double>{6, 3}));
    EXPECT_EQ(quantities(b), std::vector<double>{2});
    EXPECT_EQ(movementCount(empty), 0);
}

} // namespace
} // namespace repquib::testing
