#include "order_items/item_list_pricing.h"
#include "tests/orders/order_items_fixture.h"

#include "data/schema.h"
#include "data/table_rows.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

TEST(ItemListPrice, DiscountsCascadeIpiAndStInTurn)
{
    const struct {
        double typed, quantity, discount;
        std::vector<double> steps;
        double ipi, st;
        double unit, total;
        const char *des;
    } cases[] = {
        // 100 -> 90 -> 85,5 -> 83,79; IPI 8,379; ST 18,4338 on the value with IPI.
        {100, 3, 10, {5, 2}, 10, 20, 110.6028, 331.8084, "5 2 "},
        {100, 1, 0, {5.5}, 0, 0, 94.5, 94.5, "5,5 "},
        // Steps of 0 change nothing and are left out of the text.
        {50, 2, 0, {0, 0}, 10, 10, 60.5, 121, ""},
        {80, 4, 100, {}, 10, 20, 0, 0, ""},
        {80, 0, 0, {}, 0, 0, 80, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.des);
        const ItemListPrice price = itemListPrice(c.typed, c.quantity, c.discount, c.steps, c.ipi, c.st);
        EXPECT_DOUBLE_EQ(price.unitPrice, c.unit);
        EXPECT_DOUBLE_EQ(price.lineTotal, c.total);
        EXPECT_EQ(price.des, QString::fromUtf8(c.des));
    }
}

class ItemListPricingTest : public OrderTest {
protected:
    static void item(int pedido, int n, int seqUsuario, double typed, double quantity, const QString &cor = QStringLiteral("."),
                     double discount = 0)
    {
        insertItem({{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), 5}, {QStringLiteral("CLASSE"), 1},
                    {QStringLiteral("SEQUSUARIO"), seqUsuario}, {QStringLiteral("COR"), cor}, {QStringLiteral("SEQ"), n},
                    {QStringLiteral("ITEM"), n}, {QStringLiteral("PRODUTO"), QStringLiteral("REF%1").arg(seqUsuario)},
                    {QStringLiteral("QTDTOTAL"), quantity}, {QStringLiteral("VALORDIGITADO"), typed},
                    {QStringLiteral("PRECOUNITARIO"), typed}, {QStringLiteral("PERCDES"), discount},
                    {QStringLiteral("IPIPER"), 0}, {QStringLiteral("SUBTRI"), 0}, {QStringLiteral("COMPLEMENTO"), cor}});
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

    // Header totals are not the list's business.
    EXPECT_DOUBLE_EQ(rows(QStringLiteral("VALORPEDIDO"), QStringLiteral("CAPPED"), pedido, QStringLiteral("PEDIDO"))[0][0]
                         .toDouble(),
                     999);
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
    ItemListPricing pricing(dm(), newOrder());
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
