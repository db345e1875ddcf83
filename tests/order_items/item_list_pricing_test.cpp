#include "order_items/item_list_pricing.h"
#include "tests/order_items/launch_fixture.h"

#include "data/schema.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "orders/manufacturer_flags.h"
#include "orders/order_recalculation.h"
#include "orders/order_switches.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

class ItemListPricingTest : public LaunchTest {
protected:
    static void item(int pedido, int n, int seqUsuario, double typed, double quantity, const QString &cor = QStringLiteral("."),
                     double discount = 0, double valueDiscount = 0, double ipi = 0, double st = 0, int manufacturer = 5)
    {
        insertItem({{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), manufacturer}, {QStringLiteral("CLASSE"), 1},
                    {QStringLiteral("SEQUSUARIO"), seqUsuario}, {QStringLiteral("COR"), cor}, {QStringLiteral("SEQ"), n},
                    {QStringLiteral("ITEM"), n}, {QStringLiteral("PRODUTO"), QStringLiteral("REF%1").arg(seqUsuario)},
                    {QStringLiteral("QTDTOTAL"), quantity}, {QStringLiteral("VALORDIGITADO"), typed},
                    {QStringLiteral("PRECOUNITARIO"), typed}, {QStringLiteral("PERCDES"), discount},
                    {QStringLiteral("VALDES"), valueDiscount}, {QStringLiteral("IPIPER"), ipi},
                    {QStringLiteral("SUBTRI"), st}, {QStringLiteral("COMPLEMENTO"), cor}});
    }
    static void price(int linha, int seq, const QString &reference, double value)
    {
        insertRow(dm().QTransf, schemaTable(QStringLiteral("PREPRO")),
                  {{QStringLiteral("LINHA"), linha}, {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQ"), seq},
                   {QStringLiteral("REFERENCIA"), reference}, {QStringLiteral("PRECO"), value}});
    }
};

TEST_F(ItemListPricingTest, RecalculationWritesEveryItemAndNamesTheZeroQuantities)
{
    const int pedido = newOrder();
    item(pedido, 1, 1, 100, 0);
    item(pedido, 2, 2, 200, 2, QStringLiteral("AZUL"), 10);
    item(pedido, 3, 3, 50, 0);
    // Steps of the product and colour apply whatever item they were typed for; a
    // step of another colour does not.
    insertPerMul(pedido, 7, QStringLiteral("REF2"), QStringLiteral("AZUL"), 1, 5);
    insertPerMul(pedido, 2, QStringLiteral("REF2"), QStringLiteral("VERDE"), 1, 50);
    insertPerMul(pedido, 1, QStringLiteral("REF1"), QStringLiteral("*"), 1, 20);

    const ItemListRecalculation result = ItemListPricing(dm(), pedido).recalculate();
    EXPECT_EQ(result.zeroQuantityMessages,
              QStringList({QStringLiteral("A QUANTIDADE DO ITEM 1 ESTÁ ZERADA - POR FAVOR CORRIJA ISTO!!!!"),
                           QStringLiteral("A QUANTIDADE DO ITEM 3 ESTÁ ZERADA - POR FAVOR CORRIJA ISTO!!!!")}));
    const auto items = rows(QStringLiteral("ITEM, DES, PRECOUNITARIO, PRECOTOTAL, QTDTOTAL"), QStringLiteral("IMPPED"),
                            pedido, QStringLiteral("ITEM"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0][1].toString(), QStringLiteral("20 "));
    EXPECT_DOUBLE_EQ(items[0][2].toDouble(), 80);
    EXPECT_DOUBLE_EQ(items[0][3].toDouble(), 0);
    EXPECT_EQ(items[1][1].toString(), QStringLiteral("5 "));
    EXPECT_DOUBLE_EQ(items[1][2].toDouble(), 171); // 200 -10% -5%
    EXPECT_DOUBLE_EQ(items[1][3].toDouble(), 342);
    EXPECT_EQ(items[2][1].toString(), QString());

    // Header totals are not the list's business: they wait for the order's calculation, as the
    // items' save left them, which the order window runs once the list is closed.
    leftForItsCalculation(pedido);
    EXPECT_DOUBLE_EQ(rows(QStringLiteral("VALORPEDIDO"), QStringLiteral("CAPPED"), pedido, QStringLiteral("PEDIDO"))[0][0]
                         .toDouble(),
                     0);
}

// The list prices its items by the rule of the order's calculation, IPI and ST on the
// typed price: a calculation right after the list changes no item, whatever discounts
// and switches the order has.
TEST_F(ItemListPricingTest, TheListAndTheOrderCalculationGiveEveryItemOnePrice)
{
    // Each setting is a manufacturer's of its own, whose orders stay priced under it.
    const struct {
        const char *what;
        int manufacturer;
        char position15; // the manufacturer's switch that decides how the order cascade counts
        double unit[2];
        double total[2];
    } cases[] = {
        // 100 -10% -5% -2% = 83,79, IPI 10% and ST 20% of the typed 100; 50 less 1,50 in
        // value, IPI 5% of the typed 50. The order's 10% comes off the order value.
        {"order cascade on the order value", 21, '0', {113.79, 51.0}, {341.37, 102.0}},
        // The order's 10% lowers each item's net before its taxes.
        {"order cascade on the items", 22, 'S', {105.411, 46.0}, {316.233, 92.0}},
        // The order value counts the typed price with its taxes; the item keeps its net.
        {"typed price with taxes", 23, '1', {83.79, 48.5}, {251.37, 97.0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString flags = emptyManufacturerFlags();
        flags[14] = QLatin1Char(c.position15);
        writeManufacturerFlags(dm(), c.manufacturer, ManufacturerFlags(flags));
        const int pedido = newOrder(c.manufacturer);
        item(pedido, 1, 1, 100, 3, QStringLiteral("."), 10, 0, 10, 20, c.manufacturer);
        item(pedido, 2, 2, 50, 2, QStringLiteral("."), 0, 1.5, 5, 0, c.manufacturer);
        insertPerMul(pedido, 1, QStringLiteral("REF1"), QStringLiteral("*"), 1, 5);
        insertPerMul(pedido, 1, QStringLiteral("REF1"), QStringLiteral("*"), 2, 2);
        insertPerMulFin(pedido, 1, 10);

        ItemListPricing(dm(), pedido).recalculate();
        const auto listed = rows(QStringLiteral("PRECOUNITARIO, PRECOTOTAL"), QStringLiteral("IMPPED"), pedido,
                                 QStringLiteral("ITEM"));
        ASSERT_EQ(listed.size(), 2u);
        for (int n = 0; n < 2; ++n) {
            EXPECT_NEAR(listed[n][0].toDouble(), c.unit[n], 1e-9) << n;
            EXPECT_NEAR(listed[n][1].toDouble(), c.total[n], 1e-9) << n;
        }
        RecalculationInput input;
        input.pedido = pedido;
        input.switches = {manufacturerSwitchChecked(flags, ManufacturerSwitch::IncItens),
                          countsTypedPriceWithTaxes(flags)};
        OrderRecalculation(dm()).recalculate(input);
        EXPECT_EQ(rows(QStringLiteral("PRECOUNITARIO, PRECOTOTAL"), QStringLiteral("IMPPED"), pedido,
                       QStringLiteral("ITEM")),
                  listed);
    }
}

TEST_F(ItemListPricingTest, RepricingByReference)
{
    price(5, 11, QStringLiteral("VERAO"), 30);
    price(5, 12, QStringLiteral("VERAO"), 40);
    price(5, 13, QStringLiteral("INVERNO"), 99);
    price(6, 13, QStringLiteral("VERAO"), 77); // another manufacturer's table

    const struct {
        const char *reference;
        double typed[3];
        double unit[3];
    } cases[] = {
        // Only the products the reference has change; the others are recalculated
        // with their own typed price (item 1 has 10 % of its own).
        {"VERAO", {30, 40, 20}, {27, 40, 20}},
        {"INVERNO", {30, 40, 99}, {27, 40, 99}},
        // A reference the table does not have changes no price, yet is recorded.
        {"NENHUMA", {30, 40, 99}, {27, 40, 99}},
    };
    const int pedido = newOrder();
    item(pedido, 1, 11, 10, 2, QStringLiteral("."), 10);
    item(pedido, 2, 12, 10, 1);
    item(pedido, 3, 13, 20, 1);
    // The order window calculates the order once the list is closed, after the test's end.
    leftForItsCalculation(pedido);
    ItemListPricing pricing(dm(), pedido);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reference);
        const QString reference = QString::fromLatin1(c.reference);
        EXPECT_EQ(pricing.priceTableHas(5, reference), reference != QLatin1String("NENHUMA"));
        pricing.reprice(5, reference);
        const auto items = rows(QStringLiteral("VALORDIGITADO, PRECOUNITARIO, PRECOTOTAL"), QStringLiteral("IMPPED"),
                                pedido, QStringLiteral("ITEM"));
        for (int n = 0; n < 3; ++n) {
            EXPECT_DOUBLE_EQ(items[n][0].toDouble(), c.typed[n]) << n;
            EXPECT_DOUBLE_EQ(items[n][1].toDouble(), c.unit[n]) << n;
        }
        EXPECT_DOUBLE_EQ(items[0][2].toDouble(), 54);
        EXPECT_EQ(rows(QStringLiteral("REFERENCIA"), QStringLiteral("CAPPED"), pedido, QStringLiteral("PEDIDO"))[0][0],
                  reference);
    }
}

TEST_F(ItemListPricingTest, ReferenceListHoldsEachReferenceOnceInOrderOfFirstAppearance)
{
    price(8, 1, QStringLiteral("B"), 1);
    price(8, 2, QStringLiteral("B"), 1);
    price(8, 2, QStringLiteral("A"), 1);
    price(8, 3, QStringLiteral("B"), 1);
    price(9, 1, QStringLiteral("Z"), 1);
    ItemListPricing pricing(dm(), orderTypedByItsTotal());
    pricing.fillReferenceList(9);
    const QStringList references = pricing.fillReferenceList(8);
    EXPECT_EQ(references.size(), 2);
    EXPECT_TRUE(references.contains(QStringLiteral("A")));
    EXPECT_TRUE(references.contains(QStringLiteral("B")));

    dm().DalmorLocalFB.open();
    QSqlQuery conref(dm().DalmorLocalFB.sqlDatabase());
    ASSERT_TRUE(conref.exec(QStringLiteral("select REFERENCIA from CONREF")));
    QStringList stored;
    while (conref.next())
        stored << conref.value(0).toString();
    EXPECT_EQ(stored, references);
}

} // namespace
} // namespace repquib::testing
