/*
 * Checks that searching products held in memory gives the same rows as the engine's select. The
 * suite inserts its products once; a test then loads manufacturer 7 into HeldProducts and hands it
 * to a ProductSearch, which has to go to the engine for what is not held. The first test runs each
 * search with and without the held products and takes the engine's answer as the expected one,
 * while the last tests the pattern matching alone, without a database.
 */
#include "orders/held_products.h"
#include "orders/product_search.h"
#include "tests/orders/order_items_fixture.h"

#include "data/schema.h"
#include "data/table_rows.h"

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

// The products held in memory answer each keystroke as the engine's select does.
class HeldProductsTest : public OrderTest {
protected:
    // Runs once for the suite, so all its tests share these rows and must leave them as they are.
    // The base set-up comes first because add() needs the database it opens.
    static void SetUpTestSuite()
    {
        OrderTest::SetUpTestSuite();
        add(7, 1, "AB10", "INVERNO");
        add(7, 2, "AB100", "VERAO");
        add(7, 3, "XAB1", "INVERNO ");
        add(7, 4, "AB10", "VERAO"); // a code shared by two products
        add(7, 5, "A_B%1", "INVERNO");
        add(7, 6, "AXB71", "INVERNO");
        add(7, 7, "AB10 ", "VERAO"); // the same code with a trailing blank
        add(7, 8, "ab10", "VERAO");
        add(7, 9, "ÇÃO-1", "INVERNO");
        add(7, 10, "X\U0001F600Y", "INVERNO"); // one character the screen holds as two
        add(8, 1, "AB7", "INVERNO");
    }
    static void add(int linha, int seq, const char *code, const char *colecao)
    {
        insertRow(dm().QTransf, schemaTable(QStringLiteral("PRODUTO")),
                  {{QStringLiteral("COD_LINHA"), linha}, {QStringLiteral("COD_CLASSE"), 1},
                   {QStringLiteral("SEQ_USUARIO"), seq}, {QStringLiteral("COD_DA_FABRICA"), QString::fromUtf8(code)},
                   {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO %1").arg(seq)},
                   {QStringLiteral("LINHA"), QString::fromUtf8(colecao)}, {QStringLiteral("PRECO_VENDA"), 10.0 + seq}});
    }
    // Turns each row into one line of six fields and keeps the order of the rows, so a comparison
    // also catches a different sorting.
    static QStringList rowsOf(const std::vector<ProductRow> &rows)
    {
        QStringList out;
        for (const ProductRow &r : rows)
            out << QStringList{r.codDaFabrica.toString(), r.seqUsuario.toString(), r.descricao.toString(),
                               r.precoVenda.toString(), r.estoque.toString(), r.unidade.toString()}
                       .join(QLatin1Char('/'));
        return out;
    }
};

TEST_F(HeldProductsTest, EachTypedTextFindsWhatTheEngineFinds)
{
    HeldProducts held;
    held.load(dm(), 7);
    ASSERT_TRUE(held.holds(7));
    EXPECT_FALSE(held.holds(8));
    ProductSearch onEngine(dm());
    ProductSearch inMemory(dm(), &held);
    // Typed text may itself hold the wildcards % and _. X_Y and X__Y are aimed at product 10,
    // whose middle character takes two UTF-16 units in a QString: they show whether _ stands for a
    // character or for a unit.
    const char *const typed[] = {"B1", "AB10", "AB10 ", "ab", "AB", "_B", "A_B", "%1", "A%1", "1%", "_", "%",
                                 "X_Y", "X__Y", "ÇÃ", "ção", "ZZ", " ", "AB7", "B%0", "A_B%1"};
    // "INVERNO " ends in a blank as product 3 stores it, and no product has OUTONO. With the 21
    // texts this makes 105 searches.
    const char *const collections[] = {"", "INVERNO", "VERAO", "INVERNO ", "OUTONO"};
    int found = 0;
    for (const char *text : typed) {
        for (const char *colecao : collections) {
            const ProductScope scope{7, false, QString::fromUtf8(colecao)};
            SCOPED_TRACE(QStringLiteral("'%1' in '%2'").arg(QString::fromUtf8(text), scope.colecao).toStdString());
            const QStringList expected = rowsOf(onEngine.search(QString::fromUtf8(text), scope));
            EXPECT_EQ(rowsOf(inMemory.search(QString::fromUtf8(text), scope)), expected);
            found += static_cast<int>(expected.size());
        }
    }
    EXPECT_GT(found, 50); // the cases find rows, not only nothing
}

TEST_F(HeldProductsTest, OtherManufacturersAndEveryManufacturerGoToTheEngine)
{
    HeldProducts held;
    held.load(dm(), 7);
    ProductSearch search(dm(), &held);
    // AB7 exists only under manufacturer 8, so the one row found here, and again in the search
    // over every manufacturer, cannot come from the held products of 7.
    EXPECT_EQ(rowsOf(search.search(QStringLiteral("AB7"), {8, false, {}})).size(), 1);
    // A distributor sees the codes of every manufacturer.
    EXPECT_EQ(rowsOf(search.search(QStringLiteral("AB7"), {7, true, {}})).size(), 1);
    held.clear();
    EXPECT_FALSE(held.holds(7));
}

// % stands for a run of characters, even an empty one, and _ for exactly one; case and trailing
// blanks count. For "ABCBD" like "%B_D" both B's have to be tried: after the first, _ takes C and
// B is not D; after the second, _ takes D and nothing is left for the last D, so there is no
// match.
TEST(LikeMatchesTest, WildcardsAsTheEngineReadsThem)
{
    const struct {
        const char *text;
        const char *pattern;
        bool matches;
    } cases[] = {
        {"ABC", "%B%", true},   {"ABC", "A_C", true},   {"ABC", "A_", false},  {"ABC", "%", true},
        {"", "%", true},        {"", "_", false},       {"ABCD", "%B_D", true},  {"ABCBD", "%B_D", false},
        {"A%C", "A%C", true},   {"AXXC", "A%%C", true}, {"AB", "ab", false},     {"AB ", "AB", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(likeMatches(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.text << " like " << c.pattern;
}

} // namespace
} // namespace repquib::testing
