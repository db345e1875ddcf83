/*
 * Tests how one item of an order is saved: its row in IMPPED, its cascade percentages in PERMUL
 * and the totals in the order's header. A test makes an order, builds an ItemEntry for a product,
 * changes the fields that matter and saves it, then reads the tables back. Percentages added
 * before the save wait in PERMUL under kPendingItem, and a save with product check gives those of
 * its product to the new item. A refused entry comes back with a message and a focus, while an
 * error of the engine is thrown.
 */
#include "orders/cascade_discount.h"
#include "orders/item_save.h"
#include "tests/orders/order_items_fixture.h"

#include "data/schema.h"
#include "data/table_rows.h"

namespace repquib::testing {
namespace {

class ItemSaveTest : public OrderTest {
protected:
    // An order whose items these tests save and look at: the order window's calculation that
    // follows a save is not theirs, so each ends with its order waiting for it.
    static int orderForSaves(int manufacturer = 5)
    {
        const int pedido = newOrder(manufacturer);
        allowOrderAwaitingCalculation(databases().folder(), pedido);
        return pedido;
    }
};

TEST_F(ItemSaveTest, FirstItemIsOneAndANewItemTakesTheHighestNumbersPlusOne)
{
    ItemSave save(dm());
    const int first = orderForSaves();
    const ItemSaveResult one = save.save(entry(first, 1));
    ASSERT_TRUE(one.saved) << one.message.toStdString();
    EXPECT_EQ(one.item, 1);
    EXPECT_EQ(one.seq, 1);

    const int gaps = orderForSaves();
    // The highest ITEM is 5 and the highest SEQ is 7, so the next item gets 6 and 8. Neither the
    // gaps at 3 and 4 nor the count of three rows plays a part. Products 91, 92 and 95 keep these
    // rows from being duplicates of product 1.
    for (const auto &[item, seq] : std::initializer_list<std::pair<int, int>>{{1, 3}, {2, 1}, {5, 7}})
        insertItem({{QStringLiteral("PEDIDO"), gaps}, {QStringLiteral("FORNECEDOR"), 5}, {QStringLiteral("CLASSE"), 1},
                    {QStringLiteral("SEQUSUARIO"), 90 + item}, {QStringLiteral("COR"), QStringLiteral(".")},
                    {QStringLiteral("SEQ"), seq}, {QStringLiteral("ITEM"), item}});
    const ItemSaveResult next = save.save(entry(gaps, 1));
    ASSERT_TRUE(next.saved);
    EXPECT_EQ(next.item, 6);
    EXPECT_EQ(next.seq, 8);
}

// Covers the defaults as well as the plain values: an empty colour becomes ".", an empty
// percentage 0, and a value discount that cannot be read is stored as 0. The returned entry
// carries the replaced colour and percentage too, so the caller can show what was stored.
TEST_F(ItemSaveTest, WritesEveryColumnOfTheRowAndResetsTheOrderTotals)
{
    const int pedido = orderForSaves();
    ItemEntry e = entry(pedido, 3);
    e.corP = QString();
    e.desconto = QStringLiteral("10");
    e.percIpi = QStringLiteral("10");
    e.subTri = QString(); // an empty percentage is 0
    e.valDes = QStringLiteral("abc");
    e.comDes = QStringLiteral("bordado ção");
    const ItemSaveResult result = ItemSave(dm()).save(e);
    ASSERT_TRUE(result.saved);
    EXPECT_EQ(result.entry.corP, QStringLiteral("."));
    EXPECT_EQ(result.entry.subTri, QStringLiteral("0"));

    // The checks below address the columns by their position in this list, from 0 for FORNECEDOR
    // to 22 for VALDES; a column added in the middle shifts the indexes after it.
    const auto row = rows(QStringLiteral("FORNECEDOR, CLASSE, SEQUSUARIO, COR, PRODUTO, QTDTOTAL, PRECOUNITARIO, "
                                         "PRECOTOTAL, DESCRICAO, TIPO, T1, T2, PERCDES, IPI, IPIPER, VALORDIGITADO, "
                                         "COMPLEMENTO, UNIDADE, SUBTRI, VALLIQCOMIMP, CODESC, COMDES, VALDES"),
                          QStringLiteral("IMPPED"), pedido, QStringLiteral("SEQ"));
    ASSERT_EQ(row.size(), 1u);
    const QVariantList &r = row[0];
    EXPECT_EQ(r[0].toInt(), 5);
    EXPECT_EQ(r[1].toInt(), 1);
    EXPECT_EQ(r[2].toInt(), 3);
    EXPECT_EQ(r[3].toString(), QStringLiteral("."));
    EXPECT_EQ(r[4].toString(), QStringLiteral("REF3"));
    // The total quantity matches the sizes below it: 2 in T1 and 0 in T2.
    EXPECT_EQ(r[5].toDouble(), 2.0);
    // The IPI is 10 percent of the typed 100, not of the 90 left after the discount, which would
    // give 9. Two units make the 200 of the line.
    EXPECT_DOUBLE_EQ(r[6].toDouble(), 100.0);  // 90 net + 10 IPI per unit, as the calculation will give
    EXPECT_DOUBLE_EQ(r[7].toDouble(), 200.0);
    EXPECT_EQ(r[8].toString(), QStringLiteral("CAMISA 3"));
    EXPECT_EQ(r[9].toString(), QStringLiteral("A"));
    EXPECT_EQ(r[10].toDouble(), 2.0);
    EXPECT_EQ(r[11].toDouble(), 0.0);
    EXPECT_EQ(r[12].toDouble(), 10.0);
    // The rate goes to IPIPER, checked next; the IPI column itself is 0 after a save.
    EXPECT_EQ(r[13].toDouble(), 0.0);
    EXPECT_EQ(r[14].toDouble(), 10.0);
    EXPECT_EQ(r[15].toDouble(), 100.0);
    EXPECT_EQ(r[16].toString(), QStringLiteral("."));
    EXPECT_EQ(r[17].toString(), QStringLiteral("PC"));
    EXPECT_EQ(r[18].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(r[19].toDouble(), 200.0); // 180 line + 20 IPI
    EXPECT_EQ(r[20].toInt(), 0);
    // The column is read as bytes and decoded as UTF-8, so that the accented letters are compared
    // as characters.
    EXPECT_EQ(QString::fromUtf8(r[21].toByteArray()), QStringLiteral("bordado ção"));
    EXPECT_EQ(r[22].toDouble(), 0.0);

    const QVariantMap h = header(pedido);
    // The header shows 0 although the item is worth 200: a save does not add the item to the
    // totals, which stay at 0 until the order is calculated.
    EXPECT_EQ(h.value(QStringLiteral("VALORPEDIDO")).toDouble(), 0.0);
    EXPECT_EQ(h.value(QStringLiteral("QTDTOTAL")).toDouble(), 0.0);
}

TEST_F(ItemSaveTest, RefusalsShowTheirMessageMoveTheFocusAndWriteNothing)
{
    const int pedido = orderForSaves();
    ItemSave save(dm());
    // This row is what the two duplicate cases run into, and the only one that may exist after all
    // the refusals. The other cases use product 2, which is not in the order, so just the field
    // they change can be the cause.
    ASSERT_TRUE(save.save(entry(pedido, 1)).saved);

    struct Case {
        const char *what;
        ItemEntry entry;
        // Only a pointer: a message that is put together at run time needs an owner that outlives
        // the table.
        const char *message;
        ItemField focus;
    };
    ItemEntry noProduct = entry(pedido, 2);
    noProduct.codDaFabrica.clear();
    ItemEntry noDescription = entry(pedido, 2);
    noDescription.descricao.clear();
    ItemEntry zeroPrice = entry(pedido, 2);
    zeroPrice.valDig = QStringLiteral("0,00");
    ItemEntry unreadablePrice = entry(pedido, 2);
    unreadablePrice.valDig = QStringLiteral("1.50,00"); // a "." that separates no thousands
    ItemEntry zeroQuantity = entry(pedido, 2);
    // Sizes and quantity are both emptied, so that neither can still supply a quantity.
    zeroQuantity.sizes = {};
    zeroQuantity.quantity = 0;
    ItemEntry duplicateByColour = entry(pedido, 1);
    // The same duplicate, but launched by colour it gets a shorter message and the focus stays
    // where it is.
    duplicateByColour.launchByColour = true;
    // What a percentage field holds when it is no percentage of its kind: pasted with a
    // decimal point, out of a discount's range, or a thousands-grouped figure.
    auto withPercent = [&](QString ItemEntry::*field, const char *text) {
        // Each case gets its own copy of the entry. The pointer to member lets the same lambda
        // fill desconto, percIpi or subTri.
        ItemEntry e = entry(pedido, 2);
        e.*field = QString::fromLatin1(text);
        return e;
    };
    const QString notPercent = QStringLiteral(": PERCENTUAL INVÁLIDO - DIGITE SÓ NÚMEROS, COM VÍRGULA NOS DECIMAIS (EX.: 2,5)");
    // These byte arrays own the text behind the constData() pointers in the table, so they have to
    // stay alive until the loop has ended.
    const QByteArray discountNotPercent = (QStringLiteral("Desc.(%)") + notPercent).toUtf8();
    const QByteArray ipiNotPercent = (QStringLiteral("Perc.Ipi") + notPercent).toUtf8();
    const QByteArray stNotPercent = (QStringLiteral("Perc.St.") + notPercent).toUtf8();

    const Case cases[] = {
        {"no product code", noProduct, "Produto Inválido", ItemField::CodDaFabrica},
        {"no description", noDescription, "Produto Inválido", ItemField::CodDaFabrica},
        {"zero price", zeroPrice, "Valor Unitário zerado", ItemField::ValDig},
        {"unreadable price", unreadablePrice, "Valor Unitário zerado", ItemField::ValDig},
        {"zero quantity", zeroQuantity, "Quantidade zerada", ItemField::DesP},
        {"duplicate", entry(pedido, 1),
         "Já lançado - vamos retornar - Você pode colocar um complemento no campo COR/COMPLEMENTO para diferenciar "
         "do que ja foi lançdo...",
         ItemField::CorP},
        {"duplicate by colour", duplicateByColour, "Já lançado ", ItemField::None},
        {"discount 2.5", withPercent(&ItemEntry::desconto, "2.5"), discountNotPercent.constData(), ItemField::Desconto},
        {"discount 150", withPercent(&ItemEntry::desconto, "150"), "Desc.(%): O DESCONTO DEVE SER DE 0 A 100%",
         ItemField::Desconto},
        {"discount 12.345", withPercent(&ItemEntry::desconto, "12.345"), discountNotPercent.constData(),
         ItemField::Desconto},
        {"IPI 2.5", withPercent(&ItemEntry::percIpi, "2.5"), ipiNotPercent.constData(), ItemField::PercIpi},
        {"IPI 12.345", withPercent(&ItemEntry::percIpi, "12.345"), ipiNotPercent.constData(), ItemField::PercIpi},
        {"IPI below 0", withPercent(&ItemEntry::percIpi, "-1"), "Perc.Ipi: O PERCENTUAL NÃO PODE SER NEGATIVO",
         ItemField::PercIpi},
        {"ST 2.5", withPercent(&ItemEntry::subTri, "2.5"), stNotPercent.constData(), ItemField::SubTri},
        {"ST 12.345", withPercent(&ItemEntry::subTri, "12.345"), stNotPercent.constData(), ItemField::SubTri},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ItemSaveResult result = save.save(c.entry);
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        EXPECT_EQ(result.focus, c.focus);
    }
    // Fifteen refusals later the order still has only the item saved at the start.
    EXPECT_EQ(rows(QStringLiteral("ITEM"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM")).size(), 1u);

    ItemEntry complement = entry(pedido, 1);
    // The colour is part of what makes an item a duplicate, so product 1 is accepted a second time
    // under AZUL.
    complement.corP = QStringLiteral("AZUL");
    EXPECT_TRUE(save.save(complement).saved) << "another complement is another row";

    // A rate over 100 % is a rate; a discount of 100 % is a discount.
    ItemEntry limits = entry(pedido, 3);
    // This brings the net price to 0, yet the item is saved: the refusal for a zero price looks at
    // the typed unit price, not at what the discount leaves.
    limits.desconto = QStringLiteral("100");
    limits.percIpi = QStringLiteral("150");
    // With a comma this is twelve and 345 thousandths, and it is accepted; with a dot the same
    // digits were refused above.
    limits.subTri = QStringLiteral("12,345");
    ASSERT_TRUE(save.save(limits).saved);
    // Rows come in the order of ITEM and a new item takes the highest number, so the last row is
    // the one just saved.
    EXPECT_EQ(rows(QStringLiteral("PERCDES, IPIPER, SUBTRI"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"))
                  .back(),
              (QVariantList{100.0, 150.0, 12.345}));
}

// The colour is appended, after two blanks, only if the manufacturer has no size grids, lanPorRef
// is 0 and the colour is neither empty nor "..". Each of the other cases breaks one of these
// conditions and keeps the plain description.
TEST_F(ItemSaveTest, ButtonAddsTheColourToTheDescriptionOnlyWithoutSizeGrids)
{
    ItemSave save(dm());
    const struct {
        const char *what;
        int manufacturer;
        int lanPorRef;
        const char *colour;
        const char *description;
    } cases[] = {
        {"no grids, plain product", 5, 0, "AZUL", "CAMISA 1  AZUL"},
        {"no grids, colour '..'", 5, 0, "..", "CAMISA 1"},
        {"no grids, empty colour", 5, 0, "", "CAMISA 1"},
        {"no grids, launched by colour", 5, 2, "AZUL", "CAMISA 1"},
        {"manufacturer with grids", 6, 0, "AZUL", "CAMISA 1"},
    };
    // A row in REPTAM is what gives manufacturer 6 its size grids; 5 gets none here.
    insertRow(dm().QTransf, schemaTable(QStringLiteral("REPTAM")),
              {{QStringLiteral("CODIGOREP"), 6}, {QStringLiteral("SEQ"), 1}, {QStringLiteral("T1"), QStringLiteral("P")}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int pedido = orderForSaves(c.manufacturer);
        ItemEntry e = entry(pedido, 1);
        e.manufacturer = c.manufacturer;
        e.lanPorRef = c.lanPorRef;
        e.corP = QString::fromLatin1(c.colour);
        // The thousands dot has to be read as such: VALORDIGITADO must hold 1100 and not 1.1.
        e.valDig = QStringLiteral("1.100,00");
        const ItemSaveResult result = save.saveClicked(e);
        ASSERT_TRUE(result.saved) << result.message.toStdString();
        const auto row = rows(QStringLiteral("DESCRICAO, VALORDIGITADO"), QStringLiteral("IMPPED"), pedido,
                              QStringLiteral("SEQ"));
        EXPECT_EQ(row.at(0).at(0).toString(), QString::fromLatin1(c.description));
        EXPECT_EQ(row.at(0).at(1).toDouble(), 1100.0);
    }
}

TEST_F(ItemSaveTest, WithoutProductCheckTheKeyIsFreeAndPendingRowsStay)
{
    const int pedido = orderForSaves();
    // A percentage for the same product and colour as the entry, so a normal save would take it
    // over. It has to be there to show that a save without product check leaves it alone.
    CascadeDiscounts(dm(), pedido).addItemPercent(QStringLiteral("REF1"), QString(), 10);
    ItemEntry e = entry(pedido, 1);
    e.noProductCheck = true;
    ItemSave save(dm());
    ASSERT_TRUE(save.save(e).saved);
    ASSERT_TRUE(save.save(e).saved) << "no duplicate check without product check";

    const auto items = rows(QStringLiteral("FORNECEDOR, CLASSE, SEQUSUARIO"), QStringLiteral("IMPPED"), pedido,
                            QStringLiteral("SEQ"));
    ASSERT_EQ(items.size(), 2u);
    // The second row is stored under FORNECEDOR 999 instead of the order's manufacturer 5, which
    // is how the same product can stand in the order twice.
    EXPECT_EQ(items[1], (QVariantList{999, 1, 1}));
    const auto discounts = rows(QStringLiteral("ITEM"), QStringLiteral("PERMUL"), pedido, QStringLiteral("SEQ"));
    ASSERT_EQ(discounts.size(), 1u);
    // Still waiting under the pending number after two saves, so neither item has claimed it.
    EXPECT_EQ(discounts[0][0].toInt(), kPendingItem);
}

TEST_F(ItemSaveTest, ChangingASavedItemRewritesItsRowInPlace)
{
    const int pedido = orderForSaves();
    ItemSave save(dm());
    ASSERT_TRUE(save.save(entry(pedido, 1)).saved);
    ASSERT_TRUE(save.save(entry(pedido, 2)).saved);

    ItemEntry changed = entry(pedido, 1);
    changed.changeExisting = true;
    changed.valDig = QStringLiteral("80");
    // The quantity moves from the first size to the second and the total is set to match, so the
    // row shows whether the old T1 of 2 is cleared as well as T2 written.
    changed.sizes = {0, 4};
    changed.quantity = 4;
    const ItemSaveResult result = save.save(changed);
    ASSERT_TRUE(result.saved);
    // The item keeps its own numbers. Saved as a new one it would have become item 3.
    EXPECT_EQ(result.item, 1);
    EXPECT_EQ(result.seq, 1);

    const auto items = rows(QStringLiteral("ITEM, SEQ, VALORDIGITADO, QTDTOTAL, T1, T2"), QStringLiteral("IMPPED"), pedido,
                            QStringLiteral("ITEM"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (QVariantList{1, 1, 80.0, 4.0, 0.0, 4.0}));

    // An item to change that is gone meanwhile is not lost: it is written as a new one.
    ItemEntry gone = entry(pedido, 3);
    gone.changeExisting = true;
    const ItemSaveResult again = save.save(gone);
    ASSERT_TRUE(again.saved);
    // The order has items 1 and 2, so the entry without a row to change gets the next number, like
    // any new item.
    EXPECT_EQ(again.item, 3);
    EXPECT_EQ(rows(QStringLiteral("ITEM"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM")).size(), 3u);
}

TEST_F(ItemSaveTest, ALongCascadeIsCutToTheWidthOfItsTextAndTheItemIsSaved)
{
    const int pedido = orderForSaves();
    CascadeDiscounts discounts(dm(), pedido);
    // Each step adds its number and a blank to the text, as in "10 5 ", so twenty steps of 1.2345
    // run past the 90 characters stored.
    for (int step = 0; step < 20; ++step)
        discounts.addItemPercent(QStringLiteral("REF1"), QString(), 1.2345);
    const ItemSaveResult result = ItemSave(dm()).save(entry(pedido, 1));
    ASSERT_TRUE(result.saved);
    const auto row = rows(QStringLiteral("DES"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"));
    // The result carries the uncut text, and only the stored DES is shortened.
    EXPECT_EQ(row.at(0).at(0).toString(), result.price.des.left(90));
    // All twenty percentages are kept as rows, so cutting the text loses no step of the discount.
    EXPECT_EQ(rows(QStringLiteral("ITEM"), QStringLiteral("PERMUL"), pedido, QStringLiteral("SEQ")).size(), 20u);
}

// A save claims the pending rows by product and colour: the two of REF1 move to item 1, and that
// of REF2 stays pending for its own item. The row left under item 4 keeps its number but still
// counts in the price, which is why the text starts with 3.
TEST_F(ItemSaveTest, PendingRowsBecomeTheItemsOwnAfterItsEarlierRows)
{
    const int pedido = orderForSaves();
    insertPerMul(pedido, 4, QStringLiteral("REF1"), QStringLiteral("*"), 1, 3); // rows of a deleted earlier save
    CascadeDiscounts discounts(dm(), pedido);
    // The colours "." and empty are both stored as "*", so these rows fall in with the earlier
    // one. Their SEQ goes on from its 1 with 2 and 3, while REF2 begins again at 1.
    discounts.addItemPercent(QStringLiteral("REF1"), QStringLiteral("."), 10);
    discounts.addItemPercent(QStringLiteral("REF1"), QStringLiteral("."), 5);
    discounts.addItemPercent(QStringLiteral("REF2"), QString(), 7);

    const ItemSaveResult result = ItemSave(dm()).save(entry(pedido, 1));
    ASSERT_TRUE(result.saved);
    EXPECT_EQ(result.price.des, QStringLiteral("3 10 5 "));

    // Sorting by product and SEQ gives the rows a fixed order, which the comparison with the
    // expected list relies on.
    const auto permul = rows(QStringLiteral("ITEM, PRODUTO, COR, SEQ, PERCENTUAL"), QStringLiteral("PERMUL"), pedido,
                             QStringLiteral("PRODUTO, SEQ"));
    const std::vector<QVariantList> expected{
        {4, QStringLiteral("REF1"), QStringLiteral("*"), 1, 3.0},
        {1, QStringLiteral("REF1"), QStringLiteral("*"), 2, 10.0},
        {1, QStringLiteral("REF1"), QStringLiteral("*"), 3, 5.0},
        {kPendingItem, QStringLiteral("REF2"), QStringLiteral("*"), 1, 7.0},
    };
    EXPECT_EQ(permul, expected);
}

// The template serves only an item without percentages of its own. REF1 has none, so 10 and 5 are
// copied to it as rows 1 and 2; REF2 has its 2 and gets nothing from the template.
TEST_F(ItemSaveTest, TheTemplateIsStoredAsTheRowsOfAnItemWithoutItsOwn)
{
    const int pedido = orderForSaves();
    CascadeDiscounts discounts(dm(), pedido);
    // Starts from an empty template, so that steps set earlier do not mix with the 10 and 5 added
    // here.
    discounts.clearTemplate();
    discounts.addTemplatePercent(10);
    discounts.addTemplatePercent(5);
    discounts.addItemPercent(QStringLiteral("REF2"), QString(), 2);

    ItemSave save(dm());
    const ItemSaveResult withTemplate = save.save(entry(pedido, 1));
    const ItemSaveResult ownRows = save.save(entry(pedido, 2));
    // Cleared before the assertions, because one that fails ends the test at once and would leave
    // the template filled for the tests that follow.
    discounts.clearTemplate();
    ASSERT_TRUE(withTemplate.saved);
    ASSERT_TRUE(ownRows.saved);
    EXPECT_EQ(withTemplate.price.des, QStringLiteral("10 5 "));
    EXPECT_EQ(ownRows.price.des, QStringLiteral("2 "));

    const auto permul = rows(QStringLiteral("ITEM, PRODUTO, SEQ, PERCENTUAL"), QStringLiteral("PERMUL"), pedido,
                             QStringLiteral("PRODUTO, SEQ"));
    const std::vector<QVariantList> expected{
        {1, QStringLiteral("REF1"), 1, 10.0},
        {1, QStringLiteral("REF1"), 2, 5.0},
        {2, QStringLiteral("REF2"), 1, 2.0},
    };
    EXPECT_EQ(permul, expected);
}

// Item, discounts and header totals land together or not at all.
TEST_F(ItemSaveTest, AFailedWriteLeavesTheOrderAsItWas)
{
    // This order's header has a total of 999. A save that succeeds sets the total to 0, so finding
    // 999 afterwards shows that the header was left alone.
    const int pedido = orderTypedByItsTotal();
    // Gives the save a discount row to move, so the test can tell whether that step was undone
    // too.
    CascadeDiscounts(dm(), pedido).addItemPercent(QStringLiteral("REF1"), QString(), 10);
    ItemEntry e = entry(pedido, 1);
    e.unidade = QString(9, QLatin1Char('U')); // longer than its column: the engine refuses the row
    EXPECT_ANY_THROW(ItemSave(dm()).save(e));

    EXPECT_TRUE(rows(QStringLiteral("ITEM"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM")).empty());
    const auto permul = rows(QStringLiteral("ITEM"), QStringLiteral("PERMUL"), pedido, QStringLiteral("SEQ"));
    ASSERT_EQ(permul.size(), 1u);
    // The percentage is pending again, or still, and can be taken over by a later save that
    // succeeds.
    EXPECT_EQ(permul[0][0].toInt(), kPendingItem);
    EXPECT_EQ(header(pedido).value(QStringLiteral("VALORPEDIDO")).toDouble(), 999.0);
}

} // namespace
} // namespace repquib::testing
