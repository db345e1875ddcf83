/*
 * Checks that an order can be deleted, refused deletion, cancelled and restored, judging by the
 * rows and stock left in the database. The deletion tests start from an order that has really been
 * calculated, so there is stock to give back and a row in each table that rowCounts looks at.
 * Refusal is asked separately from the deletion itself. The cancellation test needs no calculation
 * and works on an order typed by its total.
 */
#include "orders/order_calculation.h"
#include "orders/order_cancellation.h"
#include "orders/order_deletion.h"
#include "tests/orders/order_operations_fixture.h"

#include "data/db_error.h"

#include <QTemporaryDir>

namespace repquib::testing {
namespace {

class OrderDeletionTest : public OrderOperationsTest {
protected:
    // A calculated order of 5 pieces of a product (stock 20 before), with an item
    // without colour, cascades (one still pending), commission rows and a split.
    int calculatedOrder(int salesPerson = 3)
    {
        // A fresh product per call keeps stocks apart: two orders in one test each start from 20
        // pieces.
        m_product = s_nextProduct++;
        addProduct(m_product, QStringLiteral("D%1").arg(m_product), 20);
        const int pedido = newOrder();
        addItem(pedido, 1, m_product, QStringLiteral("D%1").arg(m_product), 5);
        insertPerMul(pedido, 1, QStringLiteral("D%1").arg(m_product), QStringLiteral("*"), 1, 5);
        insertPerMul(pedido, 999999, QStringLiteral("OUTRO"), QStringLiteral("*"), 1, 7);
        insertPerMulFin(pedido, 1, 10);
        addRow(QStringLiteral("COMVEN"), {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("SEQ"), 1},
                                          {QStringLiteral("CODIGOCLIENTE"), kOrdersClient}});
        addRow(QStringLiteral("RATCOM"), {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("VENDEDOR"), salesPerson},
                                          {QStringLiteral("COMISSAO"), 1.5}});
        CalculationRequest request;
        request.recalculation.pedido = pedido;
        request.parEmp = QString(70, QLatin1Char('0'));
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function returning int. The calculation takes the 5 pieces from stock, so 20 becomes 15;
        // the deletion tests rely on that figure.
        EXPECT_TRUE(OrderCalculation(dm(), m_copies.path()).CalPedIDOClick(request).done);
        EXPECT_DOUBLE_EQ(stock(m_product), 15);
        return pedido;
    }

    // Rows of the order in each table it lives in.
    static std::vector<int> rowCounts(int pedido)
    {
        // The counts follow the order of the table list, so the expected vectors must be read in
        // that order. The table name is put into the text because SQL cannot bind an identifier;
        // the order number is bound.
        std::vector<int> counts;
        for (const char *table : {"CAPPED", "IMPPED", "PERMUL", "PERMULFIN", "COMVEN", "RATCOM", "MOVESTS"})
            counts.push_back(mainValue(QStringLiteral("select count(*) from %1 where PEDIDO = ?").arg(QString::fromLatin1(table)),
                                       {pedido})
                                 .toInt());
        return counts;
    }

    QTemporaryDir m_copies;
    // Product of the latest calculatedOrder call; a second call in the same test replaces it.
    int m_product = 0;
    // Static because the test framework builds a new fixture object for each test, and a plain
    // member would start again at 501.
    static inline int s_nextProduct = 501;
};

TEST_F(OrderDeletionTest, DeletionGivesTheStockBackAndLeavesNothingOfTheOrder)
{
    const int pedido = calculatedOrder();
    // The 2 is PERMUL, which holds the item's cascade and the pending one. Checking the counts
    // first proves that the zeros below come from the deletion.
    EXPECT_EQ(rowCounts(pedido), (std::vector<int>{1, 1, 2, 1, 1, 1, 1}));
    OrderDeletion deletion(dm());
    EXPECT_TRUE(deletion.refusal(pedido).isEmpty());
    deletion.EliminaPedido(pedido);
    EXPECT_EQ(rowCounts(pedido), (std::vector<int>(7, 0)));
    EXPECT_DOUBLE_EQ(stock(m_product), 20);
}

TEST_F(OrderDeletionTest, InvoicedOrLoadedOrdersAreRefused)
{
    // This order has both an invoice row and a load row, so its message also shows that the
    // invoice is reported first.
    const int invoicedAndLoaded = calculatedOrder();
    const int loaded = calculatedOrder();
    addRow(QStringLiteral("NFPED"), {{QStringLiteral("REP"), kManufacturer}, {QStringLiteral("NF"), QStringLiteral("N1")},
                                     {QStringLiteral("PEDIDO"), invoicedAndLoaded}, {QStringLiteral("CODCLI"), kOrdersClient}});
    addRow(QStringLiteral("LOTEEFETIVADO"), {{QStringLiteral("ID"), 1}, {QStringLiteral("Pedido"), invoicedAndLoaded}});
    addRow(QStringLiteral("LOTEEFETIVADO"), {{QStringLiteral("ID"), 2}, {QStringLiteral("Pedido"), loaded}});
    OrderDeletion deletion(dm());
    EXPECT_EQ(deletion.refusal(invoicedAndLoaded), QStringLiteral("Pedido com faturamento - Estorne o ciclo - depois elimine"));
    EXPECT_EQ(deletion.refusal(loaded), QStringLiteral("Pedido com BAIXA DO LOTE NA OREDEM DE CARGA."));
}

// By comparing all the row counts and the stock with those before the call, the test shows that a
// failing delete undoes the steps already taken: the stock stays at 15 and is not given back.
TEST_F(OrderDeletionTest, FailureMidwayLeavesTheOrderAndItsStockAsTheyWere)
{
    const int pedido = calculatedOrder(666); // its commission split cannot be deleted
    const std::vector<int> before = rowCounts(pedido);
    EXPECT_THROW(OrderDeletion(dm()).EliminaPedido(pedido), DbError);
    EXPECT_EQ(rowCounts(pedido), before);
    EXPECT_DOUBLE_EQ(stock(m_product), 15);
}

// The stored CANCELADO is the party plus 4, so party 2 gives 6 and no party, -1, gives 3;
// shownParty turns it back. The same order is cancelled again for each case, so a later
// cancellation overwrites the earlier one.
TEST_F(OrderDeletionTest, CancellationMarksAndUnmarksTheOrder)
{
    const int pedido = orderTypedByItsTotal();
    OrderCancellation cancellation(dm());
    struct Case {
        int quem;
        int cancelado;
    };
    for (const Case c : {Case{2, 6}, Case{0, 4}, Case{1, 5}, Case{-1, 3}}) {
        cancellation.store(pedido, c.quem, QStringLiteral("sem estoque"));
        const QVariantMap h = header(pedido);
        EXPECT_EQ(h.value(QStringLiteral("CANCELADO")).toInt(), c.cancelado);
        EXPECT_EQ(h.value(QStringLiteral("BORDERO")).toInt(), 3);
        EXPECT_EQ(h.value(QStringLiteral("MOTIVO")).toString(), QStringLiteral("sem estoque"));
        EXPECT_EQ(OrderCancellation::shownParty(3, c.cancelado), c.quem);
    }
    // With BORDERO 2 the code 6 must not be turned back into party 2.
    EXPECT_EQ(OrderCancellation::shownParty(2, 6), -1) << "only a cancelled order shows its party";

    // A reason of 91 characters makes the store fail, and the reason stored before must survive.
    EXPECT_THROW(cancellation.store(pedido, 0, QString(91, QLatin1Char('x'))), DbError);
    EXPECT_EQ(header(pedido).value(QStringLiteral("MOTIVO")).toString(), QStringLiteral("sem estoque"));

    // BORDERO is changed behind the class's back to show that undo writes 1 whatever stood there,
    // and does not depend on finding 3.
    runMain(QStringLiteral("update CAPPED set BORDERO = 2 where PEDIDO = ?"), {pedido});
    cancellation.undo(pedido);
    const QVariantMap h = header(pedido);
    EXPECT_EQ(h.value(QStringLiteral("BORDERO")).toInt(), 1);
    EXPECT_EQ(h.value(QStringLiteral("CANCELADO")).toInt(), 0);
    EXPECT_EQ(h.value(QStringLiteral("MOTIVO")).toString(), QStringLiteral(" "));
}

} // namespace
} // namespace repquib::testing
