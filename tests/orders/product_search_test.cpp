/*
 * Checks the look-up of products by factory code, both while a code is typed and once it is
 * confirmed. search() lists codes containing the text, narrowed by a ProductScope of manufacturer,
 * distributor flag and collection, while confirm() takes exact codes only. The tests share one set
 * of products, inserted once for the suite and only read afterwards, so they do not depend on
 * their order.
 */
#include "orders/product_search.h"
#include "tests/orders/order_items_fixture.h"

#include "data/schema.h"
#include "data/table_rows.h"

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

class ProductSearchTest : public OrderTest {
protected:
    // The base set-up has to run first, because add() writes through dm().
    static void SetUpTestSuite()
    {
        OrderTest::SetUpTestSuite();
        add(5, 1, "AB10", "INVERNO");
        add(5, 2, "AB100", "VERAO");
        add(5, 3, "XAB1", "INVERNO");
        add(5, 4, "AB10", "VERAO"); // a code shared by two products
        add(5, 5, "O'B", "INVERNO");
        add(6, 1, "AB7", "INVERNO");
    }
    static void add(int linha, int seq, const char *code, const char *colecao)
    {
        insertRow(dm().QTransf, schemaTable(QStringLiteral("PRODUTO")),
                  {{QStringLiteral("COD_LINHA"), linha}, {QStringLiteral("COD_CLASSE"), 1},
                   {QStringLiteral("SEQ_USUARIO"), seq}, {QStringLiteral("COD_DA_FABRICA"), QString::fromLatin1(code)},
                   {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO %1").arg(seq)},
                   {QStringLiteral("LINHA"), QString::fromLatin1(colecao)}, {QStringLiteral("PRECO_VENDA"), 10.0}});
    }
    // AB10 belongs to products 1 and 4, so the code alone would not tell which row came back; the
    // sequence is appended, as in "AB10/4".
    static QStringList codes(const std::vector<ProductRow> &rows)
    {
        QStringList out;
        for (const ProductRow &r : rows)
            out << r.codDaFabrica.toString() + QLatin1Char('/') + r.seqUsuario.toString();
        return out;
    }
};

// Typing AB10 drops AB100 although it contains the text, because an exact match replaces the wider
// list.
TEST_F(ProductSearchTest, TypingListsTheCodesContainingTheTextOrTheExactCode)
{
    ProductSearch search(dm());
    const struct {
        const char *what;
        const char *typed;
        ProductScope scope;
        QStringList expected;
    } cases[] = {
        {"contains", "B1", {5, false, {}}, {"AB10/1", "AB10/4", "AB100/2", "XAB1/3"}},
        {"an exact code lists only it", "AB10", {5, false, {}}, {"AB10/1", "AB10/4"}},
        {"collection", "AB", {5, false, "INVERNO"}, {"AB10/1", "XAB1/3"}},
        {"a distributor sees every manufacturer", "AB", {5, true, "INVERNO"}, {"AB10/1", "AB7/1", "XAB1/3"}},
        {"a quote is plain text", "O'B", {5, false, {}}, {"O'B/5"}},
        {"nothing", "ZZ", {5, false, {}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codes(search.search(QString::fromLatin1(c.typed), c.scope)), c.expected);
    }
}

TEST_F(ProductSearchTest, AConfirmedCodeCountsOnlyWithinTheOrdersManufacturer)
{
    ProductSearch search(dm());
    EXPECT_EQ(search.confirm(QStringLiteral("AB10"), {5, false, {}}).size(), 2u);
    EXPECT_EQ(search.confirm(QStringLiteral("AB10"), {5, false, QStringLiteral("VERAO")}).size(), 1u);
    // AB7 belongs to manufacturer 6. The distributor flag lets search() list it, but confirm()
    // still holds to manufacturer 5.
    EXPECT_TRUE(search.confirm(QStringLiteral("AB7"), {5, true, {}}).empty());
    EXPECT_TRUE(search.confirm(QStringLiteral("' or 1=1 --"), {5, false, {}}).empty());

    const auto product = search.product(5, 1, 2);
    ASSERT_TRUE(product.has_value());
    EXPECT_EQ(product->codDaFabrica.toString(), QStringLiteral("AB100"));
    EXPECT_FALSE(search.product(5, 1, 99).has_value());
}

} // namespace
} // namespace repquib::testing
