/*
 * Checks the ranking of past sales and the import that turns marked ranking rows into items of the
 * current order. The helpers store dated orders with their sold items, and build() reduces these
 * to one RankingRow for each product. The test then writes quantities into qtdImp of those rows
 * and passes the same vector to import() and nextMarked(). The steps build on each other: items
 * saved and rows handed out by one call are the starting point of the next, so they cannot be
 * reordered.
 */
#include "order_items/best_sellers.h"
#include "tests/order_items/launch_fixture.h"
#include "tests/registered_client.h"

#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

// kBestSellersRep + 1 and kClient + 1 serve as the other manufacturer and the other client, so
// changing either number moves two of them.
constexpr int kBestSellersRep = 53;
constexpr int kClient = 70;
// A fixed day given to build(), which makes the six months start on 12/06/2026. The order dates in
// the test are chosen around that day and must move with it.
const QDate kToday(2026, 12, 12);

class BestSellersTest : public LaunchTest {
protected:
    // Creates the order first and then overwrites its client and date in CAPPED, since these
    // decide whether a sale is counted and whose purchase it is.
    static int order(int client, const QDate &date, int manufacturer = kBestSellersRep)
    {
        registerClient(dm(), client, QStringLiteral("CLIENTE %1 DE CALÇADOS").arg(client));
        const int pedido = newOrder(manufacturer);
        Statement(dm().DalmorQuib, QStringLiteral("update CAPPED set CODIGOCLIENTE = ?, DATAPEDIDO = ? where PEDIDO = ?"))
            .exec({client, date, pedido});
        return pedido;
    }
    // The catalogue sequence of products P1..P4; others get one of their own.
    static int productSeq(const QString &code, int n)
    {
        return code.size() == 2 && code.startsWith(QLatin1Char('P')) ? code.mid(1).toInt() : 90 + n;
    }
    // The manufacturer must be the one given to order(), because it is written to the item
    // separately. The VENDIDO prefix lets the test recognise a description that comes from the
    // sale.
    static void sold(int pedido, int n, const QString &code, double quantity, int manufacturer = kBestSellersRep)
    {
        insertItem({{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), manufacturer},
                    {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQUSUARIO"), productSeq(code, n)}, {QStringLiteral("COR"), QStringLiteral(".")},
                    {QStringLiteral("SEQ"), n}, {QStringLiteral("ITEM"), n}, {QStringLiteral("PRODUTO"), code},
                    {QStringLiteral("QTDTOTAL"), quantity}, {QStringLiteral("DESCRICAO"), QStringLiteral("VENDIDO ") + code}});
    }
    static const RankingRow &row(const std::vector<RankingRow> &rows, const QString &code)
    {
        // The reference points into the caller's vector and lasts only as long as its elements
        // stay in place. A missing code throws, which Google Test reports as a failure, so callers
        // need no check.
        for (const RankingRow &r : rows)
            if (r.produto == code)
                return r;
        throw std::runtime_error("not ranked");
    }
};

TEST_F(BestSellersTest, RanksTheLastSixMonthsWithTheClientsLatestPurchase)
{
    product(kBestSellersRep, 1, QStringLiteral("P1"), 10);
    product(kBestSellersRep, 2, QStringLiteral("P2"), 20, {{QStringLiteral("LANPORREF"), 2}});
    product(kBestSellersRep, 3, QStringLiteral("P3"), 30);
    // This size is what later makes the import stop at P3; P1 gets none and is saved directly.
    size(kBestSellersRep, 3, 1, QStringLiteral("P"));
    product(kBestSellersRep, 4, QStringLiteral("P4"), 40);

    const int current = order(kClient, kToday);
    sold(current, 1, QStringLiteral("P4"), 100); // the current order is never counted
    const int edge = order(kClient, QDate(2026, 6, 12));   // exactly six months ago: counted
    sold(edge, 1, QStringLiteral("P1"), 5);
    const int other = order(kClient + 1, QDate(2026, 11, 1));
    sold(other, 1, QStringLiteral("P1"), 7);
    sold(other, 2, QStringLiteral("GONE"), 50);
    sold(other, 3, QStringLiteral("P4"), 2);
    const int later = order(kClient, QDate(2026, 9, 30));
    sold(later, 1, QStringLiteral("P1"), 1);
    sold(later, 2, QStringLiteral("P2"), 3);
    sold(later, 3, QStringLiteral("P3"), 20);
    const int old = order(kClient, QDate(2026, 6, 11));    // a day too early
    sold(old, 1, QStringLiteral("P3"), 900);
    const int elsewhere = order(kClient, QDate(2026, 11, 1), kBestSellersRep + 1);
    sold(elsewhere, 1, QStringLiteral("P3"), 900, kBestSellersRep + 1);
    // The orders of the past as the order window left them.
    for (const int past : {edge, other, later, old, elsewhere})
        calculated(past);

    // The qualified name is needed: inside its own initialiser, a plain context would mean the new
    // variable and not the fixture's function.
    OrderContext context = LaunchTest::context(current, kBestSellersRep, kClient);
    BestSellers sellers(dm(), context);
    std::vector<RankingRow> ranking = sellers.build(kToday);
    ASSERT_EQ(ranking.size(), 5u);
    EXPECT_EQ(ranking.back().produto, QStringLiteral("GONE"));
    // P1 adds up 5 + 7 + 1 = 13 and shows 30/09, because the sale of 01/11 went to the other
    // client and 12/06 is older. P3 stays at 20, as both sales of 900 fall outside. Among the
    // counted orders only the other client bought P4, hence the star.
    const struct {
        const char *code;
        int qtd;
        const char *data;
        const char *sel;
        double preco;
    } expected[] = {
        {"P1", 13, "30/09/2026", "0", 10}, {"P2", 3, "30/09/2026", "0", 20}, {"P3", 20, "30/09/2026", "0", 30},
        {"P4", 2, "*", "0", 40},           {"GONE", 50, ".", "1", 0},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.code);
        const RankingRow &r = row(ranking, QString::fromLatin1(e.code));
        EXPECT_EQ(r.qtd, e.qtd);
        EXPECT_EQ(r.data, QString::fromLatin1(e.data));
        EXPECT_EQ(r.sel, QString::fromLatin1(e.sel));
        EXPECT_DOUBLE_EQ(r.preco, e.preco);
    }
    EXPECT_EQ(row(ranking, QStringLiteral("P1")).descricao, QStringLiteral("VENDIDO P1"));
    // The quantities run 2, 3, 13, 20, 50, and the messages expected from the import follow this
    // order.
    for (std::size_t n = 1; n < ranking.size(); ++n)
        EXPECT_LE(ranking[n - 1].qtd, ranking[n].qtd);

    // Import, smallest sale first: P4 is in the order already, P1 is saved, and
    // P3 needs its sizes: the import stops there and hands it to the user.
    for (const char *code : {"P4", "P1", "P3", "GONE"})
        const_cast<RankingRow &>(row(ranking, QString::fromLatin1(code))).qtdImp = 10;
    // GONE is marked too but comes after P3, so this call has no message about it. Writing through
    // the const_cast is allowed because ranking itself is not const.
    BestSellersImport imported = sellers.import(ranking);
    // The order window calculates the order once the import ends, after the test's end.
    leftForItsCalculation(current);
    EXPECT_EQ(imported.saved, 1);
    ASSERT_TRUE(imported.handed.has_value());
    EXPECT_EQ(imported.handed->codDaFabrica.toString(), QStringLiteral("P3"));
    EXPECT_EQ(imported.messages, QStringList{QStringLiteral("ESTE PRODUTO JÁ FOI LANÇADO NO PEDIDO - P4")});
    const auto items = rows(QStringLiteral("PRODUTO, QTDTOTAL, VALORDIGITADO"), QStringLiteral("IMPPED"), current,
                            QStringLiteral("ITEM"));
    // The first item is the P4 put into the current order at the start, the second the imported
    // P1. Its quantity comes from qtdImp and its typed price from the catalogue; both happen to be
    // 10.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1][0].toString(), QStringLiteral("P1"));
    EXPECT_DOUBLE_EQ(items[1][1].toDouble(), 10);
    EXPECT_DOUBLE_EQ(items[1][2].toDouble(), 10);

    // After the user saved P3 the next marked row comes up, the largest first.
    const_cast<RankingRow &>(row(ranking, QStringLiteral("P2"))).qtdImp = 4;
    RankingRow *next = sellers.nextMarked(ranking);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->produto, QStringLiteral("P2"));
    // P2 was given out by the call before, so a marked row is handed over once and null means that
    // none is left.
    EXPECT_EQ(sellers.nextMarked(ranking), nullptr);

    // Imported rows and products gone from the catalogue are refused.
    for (RankingRow &r : ranking)
        r.qtdImp = r.produto == QLatin1String("GONE") || r.produto == QLatin1String("P1") ? 1 : 0;
    imported = sellers.import(ranking);
    EXPECT_EQ(imported.saved, 0);
    EXPECT_EQ(imported.messages, QStringList({QStringLiteral("ESTE PRODUTO JÁ FOI LANÇADO NO PEDIDO - P1"),
                                              QStringLiteral("ESTE PRODUTO NÃO EXISTE MAIS EM SUA BASE - GONE")}));
}

} // namespace
} // namespace repquib::testing
