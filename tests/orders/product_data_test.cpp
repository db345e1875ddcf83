/*
 * Checks how a product row becomes the texts and numbers shown for an order item, and how the
 * prices and the client's ST behind them are looked up. The ProductDataFields tests call
 * showProductData and tablePriceTexts on a row built in memory, changing single values to see
 * which outputs follow. The ProductDataTest ones insert rows through the order fixture and read
 * them back with ProductData. The two halves meet in their "nothing found" values: a table price
 * of 0 and an ST without a value are what showProductData takes as absent.
 */
#include "orders/product_data.h"
#include "tests/orders/order_items_fixture.h"

#include "data/schema.h"
#include "data/table_rows.h"

#include <QDate>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

ProductRow product()
{
    ProductRow row;
    row.descricao = QStringLiteral("CAMISA");
    row.codDaFabrica = QStringLiteral("REF1");
    row.codLinha = 5;
    row.codClasse = 1;
    row.seqUsuario = 2;
    row.precoVenda = 1234.5;
    row.estoque = 12.0;
    row.unidade = QStringLiteral("PC");
    row.percIpi = 7.5;
    row.subTri = 3.25;
    return row;
}

TEST(ProductDataFields, TheListPriceOrTheTablePriceAndTheClientStAreShown)
{
    // A table price of 0 means there is none, so the row's own 1234.5 is shown; without a client
    // ST the row's 3.25 stands.
    const ProductDataFields list = showProductData(product(), 0, std::nullopt);
    EXPECT_EQ(list.desP, QStringLiteral("CAMISA"));
    EXPECT_EQ(list.valDig, QStringLiteral("1.234,50")) << "two decimals, as the money fields show it";
    EXPECT_EQ(list.lPreco, QStringLiteral("R$ 1.234,50"));
    EXPECT_EQ(list.estLab, QStringLiteral("EST.: 12"));
    EXPECT_EQ(list.unidade, QStringLiteral("PC"));
    EXPECT_EQ(list.percIpi, QStringLiteral("7,5"));
    EXPECT_EQ(list.subTri, QStringLiteral("3,250"));
    EXPECT_EQ(list.precoProOri, 1234.5);
    EXPECT_EQ(list.preco, 1234.5);

    // The table price takes over valDig and precoProOri, while preco keeps 1234.5 from the row.
    // Callers can therefore compare the two prices afterwards.
    const ProductDataFields table = showProductData(product(), 99.9, 18);
    EXPECT_EQ(table.valDig, QStringLiteral("99,90"));
    EXPECT_EQ(showProductData(product(), 129.995, std::nullopt).valDig, QStringLiteral("129,995"))
        << "a price of four decimals keeps them";
    EXPECT_EQ(table.precoProOri, 99.9);
    EXPECT_EQ(table.preco, 1234.5) << "the list price stays the list price";
    EXPECT_EQ(table.subTri, QStringLiteral("18,000")) << "the client's ST wins over the product's";

    // Stock in fractions, as a piece of fabric holds it: 12.500,5 m, not 12501.
    ProductRow fabric = product();
    fabric.estoque = 12500.5;
    EXPECT_EQ(showProductData(fabric, 0, std::nullopt).estLab, QStringLiteral("EST.: 12.500,5"));
}

TEST(ProductDataFields, UnreadableValuesFallBackOrEndTheFill)
{
    ProductRow row = product();
    // The fallback for both percentages is a bare "0", not the "0,000" that the three decimals of
    // subTri would give. A null and an unreadable text are treated alike, and a null price shows
    // as "0,00".
    row.percIpi = QVariant();
    row.subTri = QStringLiteral("x");
    row.precoVenda = QVariant();
    const ProductDataFields defaults = showProductData(row, 0, std::nullopt);
    EXPECT_EQ(defaults.percIpi, QStringLiteral("0"));
    EXPECT_EQ(defaults.subTri, QStringLiteral("0"));
    EXPECT_EQ(defaults.valDig, QStringLiteral("0,00"));

    row = product();
    // Stock has no fallback: the fill stops there. The price text is already set by then, but the
    // stock label, the unit, preco and both percentages stay unset.
    row.estoque = QVariant();
    const ProductDataFields noStock = showProductData(row, 0, std::nullopt);
    EXPECT_EQ(noStock.lPreco, QStringLiteral("R$ 1.234,50"));
    EXPECT_FALSE(noStock.estLab || noStock.unidade || noStock.preco || noStock.percIpi || noStock.subTri);

    row = product();
    // The class is part of the product's key, and an unreadable one ends the fill earlier than a
    // bad stock does: not even the price texts are set.
    row.codClasse = QStringLiteral("x");
    const ProductDataFields badKey = showProductData(row, 0, std::nullopt);
    EXPECT_FALSE(badKey.valDig || badKey.lPreco || badKey.precoProOri);
}

TEST(ProductDataFields, TablePriceTextsOnlyForAPrice)
{
    // 0 stands for "no table price", so there is no text at all instead of "R$ 0,00".
    EXPECT_FALSE(tablePriceTexts(0).has_value());
    const auto texts = tablePriceTexts(1234.5);
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->lPreco, QStringLiteral("R$ 1.234,50"));
    EXPECT_EQ(texts->valDig, QStringLiteral("1.234,50"));
}

class ProductDataTest : public OrderTest {};

TEST_F(ProductDataTest, TablePriceAndClientStAreFoundByBoundValues)
{
    // The apostrophe would end a quoted SQL literal early. Finding 88.5 under O'NEIL shows that
    // the reference reaches the statement as a value.
    insertRow(dm().QTransf, schemaTable(QStringLiteral("PREPRO")),
              {{QStringLiteral("LINHA"), 5}, {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQ"), 2},
               {QStringLiteral("REFERENCIA"), QStringLiteral("O'NEIL")}, {QStringLiteral("PRECO"), 88.5}});
    insertRow(dm().QTransf, schemaTable(QStringLiteral("SUBTRIEMPCLI")),
              {{QStringLiteral("CODREP"), 5}, {QStringLiteral("CODCLI"), 7}, {QStringLiteral("PER"), 12.5}});
    ProductData data(dm());
    EXPECT_EQ(data.tablePrice(5, 1, 2, QStringLiteral("O'NEIL")), 88.5);
    // A missing price comes back as 0, ready to pass on to showProductData, whereas a missing
    // client ST comes back without a value.
    EXPECT_EQ(data.tablePrice(5, 1, 2, QStringLiteral("OUTRA")), 0);
    EXPECT_EQ(data.tablePrice(5, 1, 2, QString()), 0);
    EXPECT_EQ(data.clientSt(5, 7), 12.5);
    EXPECT_FALSE(data.clientSt(5, 8).has_value());
}

TEST_F(ProductDataTest, LastClientPriceIsTheLatestEarlierOrderHoldingTheProduct)
{
    // Three orders of client 7 at manufacturer 6: two on the same date.
    const int early = newOrder(6);
    const int sameDayLow = newOrder(6);
    const int sameDayHigh = newOrder(6);
    const int current = newOrder(6);
    const auto setDate = [&](int pedido, QDate date) {
        dm().QServ.setSql({QStringLiteral("update CAPPED set DATAPEDIDO = :D where PEDIDO = :P")});
        dm().QServ.setParam(QStringLiteral("D"), date);
        dm().QServ.setParam(QStringLiteral("P"), pedido);
        dm().QServ.execSql();
    };
    setDate(early, QDate(2026, 1, 5));
    setDate(sameDayLow, QDate(2026, 3, 1));
    // The date alone cannot decide between these two orders; the one created later is expected to
    // win.
    setDate(sameDayHigh, QDate(2026, 3, 1));
    const auto item = [&](int pedido, int seq, const char *cor, double qtd, double price, double typed) {
        insertItem({{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), 6}, {QStringLiteral("CLASSE"), 1},
                    {QStringLiteral("SEQUSUARIO"), 2}, {QStringLiteral("COR"), QString::fromLatin1(cor)},
                    {QStringLiteral("SEQ"), seq}, {QStringLiteral("PRODUTO"), QStringLiteral("REF'2")},
                    {QStringLiteral("QTDTOTAL"), qtd}, {QStringLiteral("PRECOUNITARIO"), price},
                    {QStringLiteral("VALORDIGITADO"), typed}});
    };
    item(early, 1, ".", 1, 10, 11);
    item(sameDayLow, 1, ".", 2, 20, 21);
    item(sameDayHigh, 1, "AZUL", 3, 30, 31);
    // The same product stands twice in this order. The quantities are added, 3 + 4 = 7, but the
    // prices shown, 1.234,50 and 40,00, are those of the item with SEQ 2.
    item(sameDayHigh, 2, "VERDE", 4, 1234.5, 40);
    // The order being typed holds the product too and is passed as the one to leave out. Its 99
    // and 9 would show up in the texts if it were picked.
    item(current, 1, ".", 9, 99, 99);
    // The items' own prices are what the look-up shows: the orders are left as their saves left them.
    for (const int saved : {early, sameDayLow, sameDayHigh, current})
        leftForItsCalculation(saved);

    ProductData data(dm());
    const LastClientPrice last = data.lastClientPrice(QStringLiteral("REF'2"), 7, 6, current);
    EXPECT_EQ(last.line1, QStringLiteral("Ult.Ped. %1 em: 01/03/2026").arg(sameDayHigh));
    EXPECT_EQ(last.line2, QStringLiteral("Preço: R$ 1.234,50     S/Ipi: R$ 40,00     Qtd.: 7"));

    // With no earlier order both lines are empty, not filled with zeros.
    const LastClientPrice none = data.lastClientPrice(QStringLiteral("OUTRO"), 7, 6, current);
    EXPECT_TRUE(none.line1.isEmpty() && none.line2.isEmpty());
}

} // namespace
} // namespace repquib::testing
