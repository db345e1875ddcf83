/*
 * Orders with five-digit quantities and four-place prices go through two operations that write an
 * order anew, a follow-up order and a rebuild from the XML copy, and must keep their figures. Each
 * test builds the same two-item order, calculates it for the expected totals, runs the operation,
 * then compares the item rows of IMPPED and the totals of a new recalculation. The rows are read
 * before that second recalculation, so they show what the operation itself left in the table.
 */
#include "orders/order_programming.h"
#include "orders/order_recalculation.h"
#include "orders/order_recovery.h"
#include "orders/order_xml_copy.h"
#include "tests/realistic/realistic_installation.h"

#include "data/dmtab.h"
#include "data/statement.h"

#include <QDir>
#include <QTemporaryDir>

namespace repquib::testing {
namespace {

// Orders of an installation as it is used: quantities of five digits with their
// decimals, prices of four places.
class FullWidthOrdersTest : public RealisticInstallationTest {
protected:
    static constexpr int kManufacturer = 4;

    int fullWidthOrder()
    {
        RealisticOrder order = installation().orderOfAThousand(kManufacturer, RealisticInstallation::cashCondition());
        order.items.front().quantity = 12500.5;
        order.items.front().price = QStringLiteral("12,3456");
        RealisticItem second;
        // The product has to be registered first, because the item refers to it by the value
        // addProduct returns. The item then carries the same price text as the product.
        second.product = installation().addProduct(kManufacturer, QStringLiteral("BOTA-CANO-LONGO-0042"),
                                                   QStringLiteral("BOTA CANO LONGO COURO LEGÍTIMO"),
                                                   QStringLiteral("1.234,5678"));
        second.price = QStringLiteral("1.234,5678");
        // Together with the 12500.5 of the first item this makes the 112500.49 that the follow-up
        // test expects as the total quantity.
        second.quantity = 99999.99;
        order.items.push_back(second);
        order.orderCascade = {10, 5};
        return installation().addOrder(order);
    }

    // The figures of an order's items, in item order, to four places.
    std::vector<QStringList> items(int pedido)
    {
        Statement rows(dm().DalmorQuib, QStringLiteral("select PRODUTO, QTDTOTAL, T1, VALORDIGITADO, PRECOUNITARIO, "
                                                       "PRECOTOTAL from IMPPED where PEDIDO = ? order by ITEM"));
        rows.exec({pedido});
        std::vector<QStringList> result;
        while (rows.next()) {
            QStringList row{rows.value(0).toString()};
            // Column 0 is text and the five after it are numbers. Fixing them to four places lets
            // rows be compared as strings, so a difference beyond the fourth place does not count.
            for (int i = 1; i < 6; ++i)
                row << QString::number(rows.number(i), 'f', 4);
            result.push_back(row);
        }
        return result;
    }

    static RecalculationInput byNoSwitches(int pedido)
    {
        // Both sides of a comparison are calculated with these same inputs, so that a difference
        // in the totals points to the stored order and not to the settings.
        return {.pedido = pedido, .switches = {}, .orderValueDiscount = 0.0, .sizesAsStored = false};
    }
    OrderTotals recalculate(int pedido) { return OrderRecalculation(dm()).recalculate(byNoSwitches(pedido)); }
};

TEST_F(FullWidthOrdersTest, FollowUpOrderKeepsTheQuantitiesAndFiguresOfItsItems)
{
    const int origin = fullWidthOrder();
    const OrderTotals expected = recalculate(origin);
    ASSERT_DOUBLE_EQ(expected.qtdTotal, 112500.49);

    const FollowUpResult followUp = OrderProgramming(dm()).CriaPedidoProgramado(
        origin, kManufacturer, QDate(2026, 4, 1), QStringLiteral("SEGUNDA ENTREGA"), true);
    ASSERT_TRUE(followUp.done) << followUp.refusal.toStdString();

    EXPECT_EQ(items(followUp.pedido), items(origin));
    const OrderTotals copied = recalculate(followUp.pedido);
    EXPECT_DOUBLE_EQ(copied.qtdTotal, expected.qtdTotal);
    EXPECT_DOUBLE_EQ(copied.valorPedido, expected.valorPedido);
    EXPECT_DOUBLE_EQ(copied.totDes, expected.totDes);
}

TEST_F(FullWidthOrdersTest, OrderRebuiltFromItsXmlCopyHasTheSameFigures)
{
    const int pedido = fullWidthOrder();
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/CopiaPedidoXml");
    const OrderTotals expected = OrderRecalculation(dm()).calculate(byNoSwitches(pedido), QStringLiteral("."), folder);
    const std::vector<QStringList> before = items(pedido);
    // The underscore after the number keeps the pattern exact: for order 4 it finds P4_*.xml but
    // not a file that begins with P42_.
    const QStringList headers = QDir(folder).entryList({QStringLiteral("P%1_*.xml").arg(pedido)});
    // The recovery below takes headers.front(), which needs an entry, so the test stops here when
    // the calculation left no header file.
    ASSERT_EQ(headers.size(), 1);

    OrderRecovery(dm()).recover(QDir(folder).filePath(headers.front()));

    EXPECT_EQ(items(pedido), before);
    const OrderTotals rebuilt = recalculate(pedido);
    EXPECT_DOUBLE_EQ(rebuilt.qtdTotal, expected.qtdTotal);
    EXPECT_DOUBLE_EQ(rebuilt.valorPedido, expected.valorPedido);
    EXPECT_DOUBLE_EQ(rebuilt.totDes, expected.totDes);
}

} // namespace
} // namespace repquib::testing
