#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/order_recalculation.h"
#include "tests/orders/order_items_fixture.h"

namespace repquib::testing {
namespace {

class OrderRecalculationTest : public OrderTest {
protected:
    // Manufacturers whose switches a test sets, each its own so that no other order of the
    // suite's databases is priced under them.
    static constexpr int kCascadeOnItems = 11;
    static constexpr int kFourDecimalLines = 12;

    // The manufacturer's switches as its settings store them: the order's cascade on the items
    // ("S" at position 15), line totals of four decimals ("1" at 11).
    static void setSwitches(int manufacturer, bool cascadeOnItems, bool fourDecimalLines)
    {
        ManufacturerFlags flags(ManufacturerFlags::blank());
        flags.set(15, cascadeOnItems ? QLatin1Char('S') : QLatin1Char('0'));
        flags.set(11, fourDecimalLines ? QLatin1Char('1') : QLatin1Char('0'));
        writeManufacturerFlags(dm(), manufacturer, flags);
    }

    // Two items with discounts, taxes and cascades, an order cascade of 10 and 0, and a discount
    // of 5,00 in value on the whole order.
    static int smallOrder(int manufacturer = 5)
    {
        const int pedido = newOrder(manufacturer);
        Statement(dm().DalmorQuib, QStringLiteral("update CAPPED set VALDESDIG = 5 where PEDIDO = ?")).exec({pedido});
        insertItem({{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), 5}, {QStringLiteral("CLASSE"), 1},
                    {QStringLiteral("SEQUSUARIO"), 1}, {QStringLiteral("COR"), QStringLiteral(".")},
                    {QStringLiteral("SEQ"), 1}, {QStringLiteral("ITEM"), 1}, {QStringLiteral("PRODUTO"), QStringLiteral("REF1")},
                    {QStringLiteral("QTDTOTAL"), 2}, {QStringLiteral("VALORDIGITADO"), 100}, {QStringLiteral("PERCDES"), 10},
                    {QStringLiteral("IPIPER"), 10}, {QStringLiteral("SUBTRI"), 0}, {QStringLiteral("T1"), 2},
                    {QStringLiteral("PRECOUNITARIO"), 1}, {QStringLiteral("DES"), QStringLiteral("velho")}});
        insertItem({{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), 5}, {QStringLiteral("CLASSE"), 1},
                    {QStringLiteral("SEQUSUARIO"), 2}, {QStringLiteral("COR"), QStringLiteral("AZUL")},
                    {QStringLiteral("SEQ"), 2}, {QStringLiteral("ITEM"), 2}, {QStringLiteral("PRODUTO"), QStringLiteral("REF2")},
                    {QStringLiteral("QTDTOTAL"), 3}, {QStringLiteral("VALORDIGITADO"), 50}, {QStringLiteral("VALDES"), 1},
                    {QStringLiteral("SUBTRI"), 20}, {QStringLiteral("T1"), 1}, {QStringLiteral("T2"), 2}});
        insertPerMul(pedido, 1, QStringLiteral("REF1"), QStringLiteral("*"), 1, 5);
        insertPerMul(pedido, 1, QStringLiteral("REF1"), QStringLiteral("*"), 2, 0);
        insertPerMul(pedido, 1, QStringLiteral("REF2"), QStringLiteral("*"), 1, 50); // another colour: not applied
        insertPerMulFin(pedido, 1, 10);
        insertPerMulFin(pedido, 2, 0);
        return pedido;
    }

    static RecalculationInput input(int pedido, bool discountOnItems = false)
    {
        RecalculationInput in;
        in.pedido = pedido;
        in.switches.discountOnItems = discountOnItems;
        in.orderValueDiscount = 5;
        return in;
    }
};

void expectTotals(const OrderTotals &totals, double value, double ipi, double st, double discount, double quantity)
{
    EXPECT_DOUBLE_EQ(totals.valorPedido, value);
    EXPECT_DOUBLE_EQ(totals.totIpi, ipi);
    EXPECT_DOUBLE_EQ(totals.totSubTri, st);
    EXPECT_DOUBLE_EQ(totals.totDes, discount);
    EXPECT_DOUBLE_EQ(totals.qtdTotal, quantity);
    EXPECT_EQ(totals.desMul, QStringLiteral("10% "));
}

// The order's totals are those its printouts print: the lines (191,00 and 177,00, their
// taxes 20,00 and 30,00 within) less their taxes are 318,00; the order's 10 % is taken from
// them before the second item's discount in value (1,00 on each of 3), 321,00, so it is 32,10;
// less the order's 5,00 in value, plus the taxes: 330,90. The gross 350,00 less the net
// 280,90 is the discount.
TEST_F(OrderRecalculationTest, FullCalculationStoresTheItemsAndTheOrderTotals)
{
    const int pedido = smallOrder();
    const OrderTotals totals = OrderRecalculation(dm()).recalculate(input(pedido));
    expectTotals(totals, 330.90, 20.0, 30.0, 69.10, 5.0);

    const QVariantMap h = header(pedido);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("VALORPEDIDO")).toDouble(), 330.90);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("TOTIPI")).toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("TOTSUBTRI")).toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("TOTDES")).toDouble(), 69.10);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("QTDTOTAL")).toDouble(), 5.0);
    EXPECT_EQ(h.value(QStringLiteral("DESMUL")).toString(), QStringLiteral("10% "));

    const auto items = rows(QStringLiteral("QTDTOTAL, PRECOUNITARIO, PRECOTOTAL, DES, T1, T3"), QStringLiteral("IMPPED"),
                            pedido, QStringLiteral("ITEM"));
    const std::vector<QVariantList> expected{
        {2.0, 95.50, 191.0, QStringLiteral("5% 0% "), 2.0, 0.0},
        {3.0, 59.0, 177.0, QString(), 1.0, 0.0}, // ST on the typed price, not lowered by the value discount
    };
    ASSERT_EQ(items.size(), 2u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (qsizetype c = 0; c < expected[i].size(); ++c) {
            if (expected[i][c].typeId() == QMetaType::Double)
                EXPECT_NEAR(items[i][c].toDouble(), expected[i][c].toDouble(), 1e-9) << "item " << i << " column " << c;
            else
                EXPECT_EQ(items[i][c].toString(), expected[i][c].toString()) << "item " << i << " column " << c;
        }
    }

    // Calculating again changes nothing, and rewrites no item: neither the one with a
    // discount text nor the one whose text stays empty.
    const auto versions = [&] {
        return rows(QStringLiteral("RDB$RECORD_VERSION"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"));
    };
    const auto firstVersions = versions();
    expectTotals(OrderRecalculation(dm()).recalculate(input(pedido)), 330.90, 20.0, 30.0, 69.10, 5.0);
    EXPECT_EQ(versions(), firstVersions);
}

TEST_F(OrderRecalculationTest, OrderCascadeOnTheItemsLowersTheirPrices)
{
    setSwitches(kCascadeOnItems, true, false);
    const int pedido = smallOrder(kCascadeOnItems);
    expectTotals(OrderRecalculation(dm()).recalculate(input(pedido, true)), 330.90, 20.0, 30.0, 69.10, 5.0);
    const auto items = rows(QStringLiteral("PRECOUNITARIO, PRECOTOTAL"), QStringLiteral("IMPPED"), pedido,
                            QStringLiteral("ITEM"));
    EXPECT_DOUBLE_EQ(items[0][0].toDouble(), 86.95);
    EXPECT_DOUBLE_EQ(items[0][1].toDouble(), 173.90);
    EXPECT_DOUBLE_EQ(items[1][0].toDouble(), 54.0);
    EXPECT_DOUBLE_EQ(items[1][1].toDouble(), 162.0);
}

TEST_F(OrderRecalculationTest, RunningTotalWritesNothing)
{
    const int pedido = smallOrder();
    leftForItsCalculation(pedido); // the running total is no calculation
    // The running total is the value the calculation will store.
    expectTotals(OrderRecalculation(dm()).runningTotal(input(pedido)), 330.90, 20.0, 30.0, 69.10, 5.0);
    EXPECT_EQ(header(pedido).value(QStringLiteral("VALORPEDIDO")).toDouble(), 0.0) << "as the items' save left it";
    const auto items = rows(QStringLiteral("PRECOUNITARIO, DES"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"));
    EXPECT_EQ(items[0], (QVariantList{1.0, QStringLiteral("velho")}));
}

// Two lines of 3 at 10,0015 are 30,0045 each: printed with two decimals they are 30,00 and
// 30,00, the order 60,00; printed with four (the manufacturer's choice) they add up to 60,009,
// the order 60,01.
TEST_F(OrderRecalculationTest, TheOrderKeepsItsLinesAddedUpWithTheDecimalsTheyPrintWith)
{
    const int pedido = newOrder(kFourDecimalLines);
    for (const int item : {1, 2})
        insertItem({{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), 5}, {QStringLiteral("CLASSE"), 1},
                    {QStringLiteral("SEQUSUARIO"), item}, {QStringLiteral("COR"), QStringLiteral(".")},
                    {QStringLiteral("SEQ"), item}, {QStringLiteral("ITEM"), item},
                    {QStringLiteral("PRODUTO"), QStringLiteral("REF%1").arg(item)}, {QStringLiteral("QTDTOTAL"), 3},
                    {QStringLiteral("VALORDIGITADO"), 10.0015}, {QStringLiteral("T1"), 3}});
    for (const bool four : {false, true}) {
        setSwitches(kFourDecimalLines, false, four);
        RecalculationInput in;
        in.pedido = pedido;
        in.switches.fourDecimalLines = four;
        const double expected = four ? 60.01 : 60.0;
        EXPECT_DOUBLE_EQ(OrderRecalculation(dm()).runningTotal(in).valorPedido, expected) << four;
        EXPECT_DOUBLE_EQ(OrderRecalculation(dm()).recalculate(in).valorPedido, expected) << four;
        EXPECT_DOUBLE_EQ(header(pedido).value(QStringLiteral("VALORPEDIDO")).toDouble(), expected) << four;
    }
}

TEST_F(OrderRecalculationTest, AnOrderWithoutItemsCarriesOnlyItsValueDiscount)
{
    const int pedido = newOrder();
    // The discount in value the input carries, as the order's final screen stores it.
    Statement(dm().DalmorQuib, QStringLiteral("update CAPPED set VALDESDIG = 5 where PEDIDO = ?")).exec({pedido});
    const OrderTotals totals = OrderRecalculation(dm()).recalculate(input(pedido));
    EXPECT_DOUBLE_EQ(totals.valorPedido, -5.0);
    EXPECT_DOUBLE_EQ(totals.totDes, 5.0);
    EXPECT_DOUBLE_EQ(totals.qtdTotal, 0.0);
    EXPECT_EQ(totals.desMul, QString());
    EXPECT_DOUBLE_EQ(header(pedido).value(QStringLiteral("VALORPEDIDO")).toDouble(), -5.0);
}

// Sizes that fell into no column of the grid leave the sizes' sum as the
// quantity; the line is computed with that same quantity, so two calculations
// in a row agree.
TEST_F(OrderRecalculationTest, TheLineUsesTheQuantityItIsStoredWith)
{
    const int pedido = newOrder();
    insertItem({{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), 5}, {QStringLiteral("CLASSE"), 1},
                {QStringLiteral("SEQUSUARIO"), 1}, {QStringLiteral("COR"), QStringLiteral(".")}, {QStringLiteral("SEQ"), 1},
                {QStringLiteral("ITEM"), 1}, {QStringLiteral("PRODUTO"), QStringLiteral("REF1")},
                {QStringLiteral("QTDTOTAL"), 9}, {QStringLiteral("VALORDIGITADO"), 10}, {QStringLiteral("T1"), 2},
                {QStringLiteral("T5"), 3}});
    RecalculationInput in;
    in.pedido = pedido;
    const OrderTotals first = OrderRecalculation(dm()).recalculate(in);
    const OrderTotals second = OrderRecalculation(dm()).recalculate(in);
    EXPECT_DOUBLE_EQ(first.valorPedido, 50.0);
    EXPECT_DOUBLE_EQ(second.valorPedido, 50.0);
    EXPECT_DOUBLE_EQ(first.qtdTotal, 5.0);
    const auto item = rows(QStringLiteral("QTDTOTAL, PRECOTOTAL"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"));
    EXPECT_EQ(item[0], (QVariantList{5.0, 50.0}));
}

} // namespace
} // namespace repquib::testing
