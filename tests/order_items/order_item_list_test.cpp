/*
 * Exercises OrderItemList against real tables: the size columns, the sums, the discount steps,
 * deletions and typed cells of an order's items. Items are inserted straight into IMPPED and then
 * marked as waiting for their calculation. The list changes them, and the tests read IMPPED and
 * the steps in PERMUL back with plain queries. Because of that a result is checked as stored, not
 * as the list reports it.
 */
#include "order_items/order_item_list.h"
#include "tests/order_items/launch_fixture.h"

#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

class OrderItemListTest : public LaunchTest {
protected:
    // An item of product 5/1/<seqUsuario> "REF<seqUsuario>", as the item screen saved it: the
    // order waits for the order window's calculation, which comes once the list is closed.
    static void item(int pedido, int n, int seqUsuario, const QString &cor = QStringLiteral("."),
                     const QVariantMap &more = {})
    {
        // One piece at 100.0 with no size filled in, so a discount can be read straight from the
        // price. Entries in more replace these defaults, or add columns such as T1.
        QVariantMap values{{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), 5},
                           {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQUSUARIO"), seqUsuario},
                           {QStringLiteral("COR"), cor}, {QStringLiteral("SEQ"), n}, {QStringLiteral("ITEM"), n},
                           {QStringLiteral("PRODUTO"), QStringLiteral("REF%1").arg(seqUsuario)},
                           {QStringLiteral("QTDTOTAL"), 1}, {QStringLiteral("VALORDIGITADO"), 100.0},
                           {QStringLiteral("COMPLEMENTO"), cor}};
        for (auto it = more.begin(); it != more.end(); ++it)
            values.insert(it.key(), it.value());
        insertItem(values);
        leftForItsCalculation(pedido);
    }
    // The order's steps by item and then by step number. Callers pick columns by position: 0 is
    // ITEM, 2 is COR, 3 is SEQ and 4 is PERCENTUAL.
    static std::vector<QVariantList> steps(int pedido)
    {
        return rows(QStringLiteral("ITEM, PRODUTO, COR, SEQ, PERCENTUAL"), QStringLiteral("PERMUL"), pedido,
                    QStringLiteral("ITEM, SEQ"));
    }
    // Dereferences what the list finds without checking it, so n must be the ITEM number of an
    // item the order still has. The copy returned reflects the item at that moment.
    static ListedItem listed(OrderItemList &list, int n) { return *list.item(n); }
};

// Two products share grid 2 of manufacturer 31, but only the first has sizes of its own, which
// separates the effect of the product's sizes from that of the grid.
TEST_F(OrderItemListTest, SizeColumnsFollowTheProductsSizesAndTheManufacturersGrid)
{
    insertRow(dm().QTransf, schemaTable(QStringLiteral("PRODUTO")),
              {{QStringLiteral("COD_LINHA"), 31}, {QStringLiteral("COD_CLASSE"), 1}, {QStringLiteral("SEQ_USUARIO"), 1},
               {QStringLiteral("COD_DA_FABRICA"), QStringLiteral("P1")}, {QStringLiteral("SEQTAM"), 2}});
    insertRow(dm().QTransf, schemaTable(QStringLiteral("PRODUTO")),
              {{QStringLiteral("COD_LINHA"), 31}, {QStringLiteral("COD_CLASSE"), 1}, {QStringLiteral("SEQ_USUARIO"), 2},
               {QStringLiteral("COD_DA_FABRICA"), QStringLiteral("P2")}, {QStringLiteral("SEQTAM"), 2}});
    const char *names[] = {"P", "M", "G", "GG"};
    for (int k = 1; k <= 4; ++k)
        insertRow(dm().QTransf, schemaTable(QStringLiteral("TAMPRO")),
                  {{QStringLiteral("CODIGOFORNECEDOR"), 31}, {QStringLiteral("CODIGOCLASSE"), 1},
                   {QStringLiteral("SEQUENCIA"), 1}, {QStringLiteral("SEQUENCIATAM"), k},
                   {QStringLiteral("TAMANHO"), QString::fromLatin1(names[k - 1])}});
    // The grid's SEQ 2 is what the products name in SEQTAM. Its T5 and T6 are XG, a size the
    // product lacks, so those columns must stay closed and untitled.
    QVariantMap grid{{QStringLiteral("CODIGOREP"), 31}, {QStringLiteral("SEQ"), 2}};
    for (int k = 1; k <= 6; ++k)
        grid.insert(QStringLiteral("T%1").arg(k), k <= 4 ? QString::fromLatin1(names[k - 1]) : QStringLiteral("XG"));
    insertRow(dm().QTransf, schemaTable(QStringLiteral("REPTAM")), grid);

    OrderItemList list(dm(), orderTypedByItsTotal());
    const ListSizeColumns sized = list.sizeColumns(31, 1, 1);
    EXPECT_TRUE(sized.productFound);
    EXPECT_TRUE(sized.hasGrid);
    // Slots 0 to 3 carry P, M, G and GG and can be typed in. The slots from 4 on are neither
    // titled nor editable.
    for (int k = 0; k < kSizeSlots; ++k) {
        EXPECT_EQ(sized.editable[k], k < 4) << k;
        EXPECT_EQ(sized.titles[k], k < 4 ? QString::fromLatin1(names[k]) : QString()) << k;
    }

    // Without sizes the quantity sits in the first column alone.
    const ListSizeColumns plain = list.sizeColumns(31, 1, 2);
    EXPECT_TRUE(plain.productFound);
    EXPECT_FALSE(plain.hasGrid);
    EXPECT_TRUE(plain.editable[0]);
    EXPECT_FALSE(plain.editable[1]);

    // Sequence 99 has no PRODUTO row, which is reported through productFound.
    EXPECT_FALSE(list.sizeColumns(31, 1, 99).productFound);
}

TEST_F(OrderItemListTest, QuantityIsTheSumOfTheSizesUnlessTheyAreAllZero)
{
    const int pedido = newOrder();
    item(pedido, 1, 1, QStringLiteral("."), {{QStringLiteral("T1"), 2}, {QStringLiteral("T2"), 0}, {QStringLiteral("T3"), 3}});
    item(pedido, 2, 2, QStringLiteral("."), {{QStringLiteral("QTDTOTAL"), 7}});
    OrderItemList list(dm(), pedido);
    // 2 + 0 + 3 = 5 replaces the stored QTDTOTAL of 1. The second item has no sizes, so the sum is
    // 0 and is returned but not written: a quantity of 7 typed as a total would otherwise be lost.
    EXPECT_EQ(list.sumQuantity(1), 5);
    EXPECT_EQ(list.sumQuantity(2), 0);
    const auto items = rows(QStringLiteral("QTDTOTAL"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"));
    EXPECT_DOUBLE_EQ(items[0][0].toDouble(), 5);
    EXPECT_DOUBLE_EQ(items[1][0].toDouble(), 7);
}

TEST_F(OrderItemListTest, StepsOfAnItemNumberOnAndRecalculateTheOrder)
{
    const int pedido = newOrder();
    item(pedido, 1, 1, QStringLiteral("AZUL"));
    OrderItemList list(dm(), pedido);
    // The item is fetched again for each step, so the second call works from the item as the first
    // one left it.
    list.addStep(listed(list, 1), 10);
    list.addStep(listed(list, 1), 5);
    const auto rowsNow = steps(pedido);
    ASSERT_EQ(rowsNow.size(), 2u);
    EXPECT_EQ(rowsNow[0][3].toInt(), 1);
    EXPECT_EQ(rowsNow[1][3].toInt(), 2);
    EXPECT_EQ(rowsNow[1][2].toString(), QStringLiteral("AZUL"));
    EXPECT_EQ(list.itemSteps(listed(list, 1)).size(), 2u);
    auto price = rows(QStringLiteral("PRECOUNITARIO, DES"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"));
    // The steps apply one after the other and are not added up: 100 less 10% is 90, and 90 less 5%
    // is 85.5, where a single 15% would give 85. DES lists the percentages with a space after
    // each.
    EXPECT_DOUBLE_EQ(price[0][0].toDouble(), 85.5);
    EXPECT_EQ(price[0][1].toString(), QStringLiteral("10 5 "));

    // Deleting a step leaves the price until the next recalculation.
    list.deleteStep(list.itemSteps(listed(list, 1)).front());
    EXPECT_EQ(steps(pedido).size(), 1u);
    price = rows(QStringLiteral("PRECOUNITARIO"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"));
    EXPECT_DOUBLE_EQ(price[0][0].toDouble(), 85.5);

    list.deleteAllSteps();
    EXPECT_TRUE(steps(pedido).empty());
}

// Item 2 starts with a step of 3% that the template does not contain, so replacing can be told
// from filling up.
TEST_F(OrderItemListTest, TemplateForAllReplacesEveryItemsStepsForTheOthersOnlyFillsTheEmpty)
{
    const int pedido = newOrder();
    item(pedido, 1, 1);
    item(pedido, 2, 2);
    insertPerMul(pedido, 2, QStringLiteral("REF2"), QStringLiteral("*"), 1, 3);
    OrderItemList list(dm(), pedido);
    CascadeDiscounts &cascades = list.cascades();
    // The template is emptied before it is filled, so the steps written below are exactly the two
    // added here.
    cascades.clearTemplate();
    cascades.addTemplatePercent(10);
    cascades.addTemplatePercent(5);

    // Applied twice to show that steps are replaced and not appended: two items with two steps
    // each make 4 rows after either press.
    for (int press = 0; press < 2; ++press) {
        list.applyTemplate(TemplateMode::AllItems);
        const auto all = steps(pedido);
        ASSERT_EQ(all.size(), 4u);
        // Ordered by item and step, the rows 0 to 3 carry the step numbers 1, 2, 1, 2 and the
        // percentages 10, 5, 10, 5.
        for (std::size_t n = 0; n < 4; ++n) {
            EXPECT_EQ(all[n][3].toInt(), static_cast<int>(n % 2) + 1);
            EXPECT_DOUBLE_EQ(all[n][4].toDouble(), n % 2 ? 5 : 10);
        }
    }

    list.deleteAllSteps();
    insertPerMul(pedido, 2, QStringLiteral("REF2"), QStringLiteral("*"), 1, 3);
    cascades.clearTemplate();
    cascades.addTemplatePercent(10);
    list.applyTemplate(TemplateMode::ItemsWithout);
    // The second press finds both items with steps and adds nothing: item 1 keeps its single 10
    // and item 2 the 3 it had before.
    list.applyTemplate(TemplateMode::ItemsWithout);
    const auto some = steps(pedido);
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[0][0].toInt(), 1);
    EXPECT_DOUBLE_EQ(some[0][4].toDouble(), 10);
    EXPECT_DOUBLE_EQ(some[1][4].toDouble(), 3);
    cascades.clearTemplate();
}

TEST_F(OrderItemListTest, EmptyTemplateForTheItemsWithoutStepsStillRecalculates)
{
    const int pedido = newOrder();
    item(pedido, 1, 1, QStringLiteral("."), {{QStringLiteral("QTDTOTAL"), 0}});
    OrderItemList list(dm(), pedido);
    list.cascades().clearTemplate();
    // With no percentages to write, the recalculation still runs and reports the item whose
    // quantity is 0. Mode None reports nothing for the same item.
    EXPECT_TRUE(list.applyTemplate(TemplateMode::ItemsWithout).zeroQuantity());
    EXPECT_FALSE(list.applyTemplate(TemplateMode::None).zeroQuantity());
    EXPECT_TRUE(steps(pedido).empty());
}

// Items 1 and 2 have a step each, under a colour and under "*". Deleting item 1 must take only its
// own, and the remaining items keep their numbers.
TEST_F(OrderItemListTest, DeletingAnItemTakesItsStepsAlong)
{
    const int pedido = newOrder();
    item(pedido, 1, 1, QStringLiteral("AZUL"));
    item(pedido, 2, 2);
    item(pedido, 3, 3);
    insertPerMul(pedido, 1, QStringLiteral("REF1"), QStringLiteral("AZUL"), 1, 10);
    insertPerMul(pedido, 2, QStringLiteral("REF2"), QStringLiteral("*"), 1, 10);
    OrderItemList list(dm(), pedido);
    list.deleteItem(listed(list, 1));
    auto left = rows(QStringLiteral("ITEM"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM"));
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0][0].toInt(), 2);
    ASSERT_EQ(steps(pedido).size(), 1u);

    list.deleteAllItems();
    EXPECT_TRUE(rows(QStringLiteral("ITEM"), QStringLiteral("IMPPED"), pedido, QStringLiteral("ITEM")).empty());
    EXPECT_TRUE(steps(pedido).empty());
}

// Every item of a calculated order deleted behind its header, which keeps the value its items
// made: the databases' check names the order, whichever of the fixture's orders it began as.
TEST_F(OrderItemListTest, AnOrderLeftWithoutItemsAtItsItemsValueIsNamedByTheDatabasesCheck)
{
    const int pedido = newOrder();
    item(pedido, 1, 1);
    calculated(pedido);
    // One piece at 100.0: the header now holds a value that only the items account for.
    ASSERT_DOUBLE_EQ(header(pedido).value(QStringLiteral("VALORPEDIDO")).toDouble(), 100.0);
    // The space before PEDIDO and the colon after the number keep the filter to this order:
    // without the colon, order 1 would also match order 12.
    const auto faults = [pedido] {
        return consistencyFaults(databases().folder()).filter(QStringLiteral(" PEDIDO=%1:").arg(pedido));
    };
    ASSERT_EQ(faults(), QStringList());

    // As the list's deletion of every item leaves the order when nothing works it out again.
    Statement(dm().DalmorQuib, QStringLiteral("delete from IMPPED where PEDIDO = ?")).exec({pedido});
    EXPECT_EQ(faults(), QStringList{QStringLiteral("an order without items holds a value: CAPPED PEDIDO=%1: "
                                                   "VALORPEDIDO = 100.0000, without an item (IMPPED)")
                                        .arg(pedido)});

    calculated(pedido); // worked out again, it holds nothing
    EXPECT_EQ(faults(), QStringList());
}

// Each case is one cell of item 1. Three refusals are for the column, whatever is typed, and one,
// "doze", is for the text, as QTDTOTAL takes numbers.
TEST_F(OrderItemListTest, TypedCellsAreWrittenWhenTheyAreValuesForTheirColumn)
{
    const int pedido = newOrder();
    item(pedido, 1, 1);
    OrderItemList list(dm(), pedido);
    const struct {
        const char *column;
        const char *text;
        bool written;
    } cases[] = {
        {"QTDTOTAL", "12", true},     {"VALORDIGITADO", "1.234,5", true}, {"T3", "4", true},
        {"DESCRICAO", "CAMISA'; --", true}, {"QTDTOTAL", "doze", false},  {"PRECOTOTAL", "1", false},
        {"ITEM", "9", false},         {"T16", "1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(list.updateCell(1, QString::fromLatin1(c.column), QString::fromLatin1(c.text)), c.written) << c.column;
    const auto row = rows(QStringLiteral("QTDTOTAL, VALORDIGITADO, T3, DESCRICAO, ITEM"), QStringLiteral("IMPPED"), pedido,
                          QStringLiteral("ITEM"));
    EXPECT_DOUBLE_EQ(row[0][0].toDouble(), 12);
    // The text "1.234,5" is read with the point for thousands and the comma for decimals.
    EXPECT_DOUBLE_EQ(row[0][1].toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(row[0][2].toDouble(), 4);
    // The quote and the dashes are stored as typed, so the text reached the database as a value
    // and not as part of the statement.
    EXPECT_EQ(row[0][3].toString(), QStringLiteral("CAMISA'; --"));
    EXPECT_EQ(row[0][4].toInt(), 1);
}

} // namespace
} // namespace repquib::testing
