// The order window's item screen driven through its widgets on fresh databases:
// a product typed or taken from the grid fills its data and prices, quantities go
// in by size, and "GRAVA ITEM" stores the item and shows the order's running total.
#include "orders/order_item_state.h"
#include "tests/notice_catcher.h"
#include "tests/orders/order_items_window_fixture.h"
#include "ui/template/entry_colours.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::NoticeCatcher;

using repquib::testing::OrderItemsWindowTest;
using repquib::testing::kItemsPedido;
using repquib::testing::kItemsRep;

TEST_F(OrderItemsWindowTest, ATypedCodeFillsTheProductItsSizesAndTheItemIsSaved)
{
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;

    // Typing searches: the grid lists the codes holding the text, with the colours beside it.
    QLineEdit *code = edit(w, "COD_DA_FABRICA");
    QTest::keyClicks(code, QStringLiteral("CAM"));
    settle(w);
    auto *grid = find<QAbstractItemView>(w, "DbGridMosraProximo");
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(find<QAbstractItemView>(w, "DBGrCorPro")->model()->rowCount(), 1) << "AZUL of CAM100";
    QTest::keyClicks(code, QStringLiteral("100"));
    QTest::keyClick(code, Qt::Key_Return);
    settle(w);

    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(text(w, "DesP"), QStringLiteral("CAMISA POLO"));
    EXPECT_EQ(text(w, "ValDig"), QStringLiteral("120,00"));
    EXPECT_EQ(label(w, "LPreco"), QStringLiteral("R$ 120,00"));
    EXPECT_EQ(label(w, "EstLab"), QStringLiteral("EST.: 40"));
    EXPECT_EQ(text(w, "Unidade"), QStringLiteral("PC"));
    EXPECT_EQ(text(w, "PercIpi"), QStringLiteral("10"));
    EXPECT_EQ(text(w, "SubTri"), QStringLiteral("0,000"));
    EXPECT_TRUE(edit(w, "DesP")->hasFocus());
    // Its sizes M and G in the first two slots; the others stay hidden.
    auto *t1c = find<QPushButton>(w, "T1C");
    auto *t2c = find<QPushButton>(w, "T2C");
    EXPECT_EQ(t1c->text(), QStringLiteral("M"));
    EXPECT_EQ(t2c->text(), QStringLiteral("G"));
    EXPECT_TRUE(edit(w, "T2")->isVisible());
    EXPECT_FALSE(edit(w, "T3")->isVisible());

    // Enter goes past the price reference to the first quantity; M typed, G clicked twice.
    QTest::keyClick(edit(w, "DesP"), Qt::Key_Return);
    settle(w);
    ASSERT_TRUE(edit(w, "T1")->hasFocus());
    QTest::keyClicks(edit(w, "T1"), QStringLiteral("3"));
    QTest::keyClick(edit(w, "T1"), Qt::Key_Return);
    settle(w);
    t2c->click();
    t2c->click();
    settle(w);
    EXPECT_EQ(text(w, "T2"), QStringLiteral("2"));
    // A price typed below the list price is the price charged, its discount counted once.
    typeAndEnter(w, "ValDig", QStringLiteral("110"));
    EXPECT_EQ(text(w, "ValDig"), QStringLiteral("110,00"));
    EXPECT_EQ(text(w, "ValDes"), QStringLiteral("0"));
    typeAndEnter(w, "Desconto", QStringLiteral("0"));
    EXPECT_EQ(text(w, "ValLiqDis"), QStringLiteral("605,00")) << "5 x 110 + IPI 10% of the 550 charged";
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();

    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    const QVariantList item = storedItem(QStringLiteral("ITEM, PRODUTO, DESCRICAO, TIPO, T1, T2, T3, QTDTOTAL, "
                                                        "VALORDIGITADO, VALDES, IPIPER, COR"));
    ASSERT_EQ(item.size(), 12);
    EXPECT_EQ(item[0].toInt(), 1);
    EXPECT_EQ(item[1].toString(), QStringLiteral("CAM100"));
    EXPECT_EQ(item[2].toString(), QStringLiteral("CAMISA POLO"));
    EXPECT_EQ(item[3].toString(), QStringLiteral("A"));
    EXPECT_EQ(item[4].toDouble(), 0.0) << "no size P";
    EXPECT_EQ(item[5].toDouble(), 3.0) << "M in the grid's column 2";
    EXPECT_EQ(item[6].toDouble(), 2.0) << "G in the grid's column 3";
    EXPECT_EQ(item[7].toDouble(), 5.0);
    EXPECT_EQ(item[8].toDouble(), 110.0);
    EXPECT_EQ(item[9].toDouble(), 0.0);
    EXPECT_EQ(item[10].toDouble(), 10.0);
    EXPECT_EQ(item[11].toString(), QStringLiteral("."));
    // The header totals wait for the order's calculation; the item screen shows the running total.
    EXPECT_EQ(f.orderValue(kItemsPedido, QStringLiteral("VALORPEDIDO")).toDouble(), 0.0);
    EXPECT_EQ(f.orderValue(kItemsPedido, QStringLiteral("QTDTOTAL")).toDouble(), 0.0);
    EXPECT_EQ(label(w, "TotPedItem"), QStringLiteral("R$ 605,00"));
    EXPECT_EQ(w.SitPed, 999);
    EXPECT_EQ(find<QAbstractItemView>(w, "DBGridItem")->model()->rowCount(), 1);
    // Back in the code field for the next item, its fields empty.
    EXPECT_TRUE(code->hasFocus());
    EXPECT_TRUE(text(w, "ValDig").isEmpty());
    EXPECT_FALSE(edit(w, "T1")->isVisible());
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();
    leaveBeforeTheCalculation(w);
}

TEST_F(OrderItemsWindowTest, AProductTakenFromTheGridGetsItsTablePriceAndTheSameItemIsRefusedTwice)
{
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    edit(w, "Referencia")->setText(QStringLiteral("VERAO"));

    QLineEdit *code = edit(w, "COD_DA_FABRICA");
    QTest::keyClicks(code, QStringLiteral("CAM"));
    settle(w);
    QTest::keyClick(code, Qt::Key_Down);
    settle(w);
    auto *grid = find<QAbstractItemView>(w, "DbGridMosraProximo");
    ASSERT_TRUE(grid->hasFocus());
    // Typing in the grid narrows it; Enter takes its row.
    QTest::keyClicks(grid, QStringLiteral("2"));
    settle(w);
    EXPECT_EQ(code->text(), QStringLiteral("CAM2"));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    settle(w);
    EXPECT_EQ(text(w, "DesP"), QStringLiteral("CAMISA GOLA"));
    EXPECT_EQ(text(w, "ValDig"), QStringLiteral("75,00")) << "the table price wins over the list price 80";
    EXPECT_EQ(w.itemState().PrecoProOri, 75.0);
    EXPECT_EQ(w.itemState().Preco, 80.0);
    EXPECT_EQ(find<QPushButton>(w, "T1C")->text(), QStringLiteral("Qtd.")) << "no sizes: one slot";

    typeAndEnter(w, "T1", QStringLiteral("1,5"));
    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    EXPECT_EQ(storedItem(QStringLiteral("QTDTOTAL, TIPO")), (QVariantList{1.5, QString()}));
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();

    // The same product again: the reference check asks, and No leaves it alone.
    QStringList questions;
    setQuestionHandler([&](const QString &text, bool) {
        questions << text;
        return Answer::No;
    });
    typeAndEnter(w, "COD_DA_FABRICA", QStringLiteral("CAM200"));
    EXPECT_EQ(text(w, "DesP"), QStringLiteral("CAMISA GOLA"));
    edit(w, "ReferenciaItem")->setFocus(Qt::TabFocusReason);
    settle(w);
    edit(w, "T1")->setFocus(Qt::TabFocusReason);
    settle(w);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Já lançado - Alterar?")});
    EXPECT_TRUE(code->hasFocus());
    // Enter in the description, passing the reference by, asks the same.
    typeAndEnter(w, "COD_DA_FABRICA", QStringLiteral("CAM200"));
    QTest::keyClick(edit(w, "DesP"), Qt::Key_Return);
    settle(w);
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(code->hasFocus());
    leaveBeforeTheCalculation(w);
}

TEST_F(OrderItemsWindowTest, AnUnknownCodeAndMissingQuantitiesAreRefused)
{
    noItemSaved();
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    typeAndEnter(w, "COD_DA_FABRICA", QStringLiteral("XYZ"));
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("Código não existe")});
    EXPECT_TRUE(edit(w, "COD_DA_FABRICA")->hasFocus());

    typeAndEnter(w, "COD_DA_FABRICA", QStringLiteral("BON1"));
    EXPECT_EQ(text(w, "DesP"), QStringLiteral("BONÉ"));
    // The unit price cannot be reached with no quantity: back to the first size box.
    edit(w, "ValDig")->setFocus(Qt::TabFocusReason);
    settle(w);
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("Quantidade zerada"));
    EXPECT_TRUE(edit(w, "T1")->hasFocus());
    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("Quantidade zerada"));
    EXPECT_TRUE(storedItem(QStringLiteral("ITEM")).isEmpty());
    EXPECT_EQ(f.orderValue(kItemsPedido, QStringLiteral("VALORPEDIDO")).toDouble(), 1234.5) << "the order as it was";

    // The order's discount in value is stored as soon as it is left, and the order
    // then waits for its calculation.
    w.MostraTela3();
    settle(w);
    typeAndEnter(w, "VALDESDIG", QStringLiteral("1500"));
    EXPECT_EQ(text(w, "VALDESDIG"), QStringLiteral("1.500,00"));
    EXPECT_EQ(f.orderValue(kItemsPedido, QStringLiteral("VALDESDIG")).toDouble(), 1500.0);
    EXPECT_EQ(w.SitPed, 999);
    leaveBeforeTheCalculation(w);
}


TEST_F(OrderItemsWindowTest, MoneyShownWithThousandsSeparatorsIsStoredAsShown)
{
    addProduct(4, QStringLiteral("TEN1"), QStringLiteral("TÊNIS"), 5000.0, 0);
    struct Case {
        const char *what;
        const char *price;
        const char *valueDiscount; // typed into "Desc.Valor"
        const char *shownPrice;
        const char *shownDiscount;
        const char *value; // "Valor Líquido"
        QVariantList stored; // VALORDIGITADO, VALDES, VALLIQCOMIMP
    };
    const Case cases[] = {
        // IPI on the typed price: a discount in value does not lower it.
        {"a value discount of 1.500,00 on the list price", "5000", "1500", "5.000,00", "1.500,00", "4.000,00",
         {5000.0, 1500.0, 4000.0}},
        // The typed price is the price charged, and taxed as such.
        {"a price typed 1.500,00 below the list price", "3500", "0", "3.500,00", "0,00", "3.850,00",
         {3500.0, 0.0, 3850.0}},
    };
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        typeAndEnter(w, "COD_DA_FABRICA", QStringLiteral("TEN1"));
        typeAndEnter(w, "T1", QStringLiteral("1"));
        typeAndEnter(w, "ValDig", QString::fromLatin1(c.price));
        EXPECT_EQ(text(w, "ValDig"), QString::fromLatin1(c.shownPrice));
        typeAndEnter(w, "ValDes", QString::fromLatin1(c.valueDiscount));
        EXPECT_EQ(text(w, "ValDes"), QString::fromLatin1(c.shownDiscount));
        EXPECT_EQ(text(w, "ValLiqDis"), QString::fromLatin1(c.value));
        find<QPushButton>(w, "GravaItem")->click();
        settle(w);
        EXPECT_EQ(storedItem(QStringLiteral("VALORDIGITADO, VALDES, VALLIQCOMIMP")), c.stored);
        EXPECT_EQ(label(w, "TotPedItem"), QStringLiteral("R$ ") + QString::fromLatin1(c.value));
        QSqlQuery(f.dm().DalmorQuib.sqlDatabase()).exec(QStringLiteral("delete from IMPPED"));
    }
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();
    leaveBeforeTheCalculation(w);
}

// A price typed below the reference stays as typed: it is the price charged and the base
// of its taxes, as an item typed at that price.
TEST_F(OrderItemsWindowTest, TaxesFallOnThePriceCharged)
{
    addProduct(5, QStringLiteral("JAQ1"), QStringLiteral("JAQUETA"), 120.0, 0);
    addProduct(6, QStringLiteral("JAQ2"), QStringLiteral("JAQUETA LISA"), 100.0, 0);
    insert(QStringLiteral("PREPRO"), {{QStringLiteral("LINHA"), kItemsRep}, {QStringLiteral("CLASSE"), 1},
                                      {QStringLiteral("SEQ"), 5}, {QStringLiteral("REFERENCIA"), QStringLiteral("VERAO")},
                                      {QStringLiteral("PRECO"), 100.0}});
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    edit(w, "Referencia")->setText(QStringLiteral("VERAO"));
    for (const char *code : {"JAQ2", "JAQ1"}) {
        SCOPED_TRACE(code);
        typeAndEnter(w, "COD_DA_FABRICA", QString::fromLatin1(code));
        typeAndEnter(w, "T1", QStringLiteral("1"));
        typeAndEnter(w, "ValDig", QStringLiteral("100"));
        typeAndEnter(w, "ValDes", text(w, "ValDes"));
        EXPECT_EQ(text(w, "ValLiqDis"), QStringLiteral("110,00"));
        find<QPushButton>(w, "GravaItem")->click();
        settle(w);
    }
    EXPECT_EQ(label(w, "TotPedItem"), QStringLiteral("R$ 220,00"));
    QSqlQuery rows(f.dm().DalmorQuib.sqlDatabase());
    ASSERT_TRUE(rows.exec(QStringLiteral("select VALORDIGITADO, VALDES, VALLIQCOMIMP from IMPPED order by ITEM")));
    for (int item = 0; item < 2; ++item) {
        ASSERT_TRUE(rows.next());
        EXPECT_EQ((QVariantList{rows.value(0), rows.value(1), rows.value(2)}), (QVariantList{100.0, 0.0, 110.0}));
    }
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();
    leaveBeforeTheCalculation(w);
}

// The order's calculation counts the sizes by the grid's columns: a quantity of a size
// that is no column would be counted by the item and dropped by the calculation.
TEST_F(OrderItemsWindowTest, ASizeOutsideTheGridIsRefusedAtEntry)
{
    addProduct(7, QStringLiteral("CAM700"), QStringLiteral("CAMISA LONGA"), 50.0, 1);
    for (const auto &[seq, name] : {std::pair{2, QStringLiteral("M")}, std::pair{4, QStringLiteral("XG")}}) {
        insert(QStringLiteral("TAMPRO"), {{QStringLiteral("CODIGOFORNECEDOR"), kItemsRep}, {QStringLiteral("CODIGOCLASSE"), 1},
                                          {QStringLiteral("SEQUENCIA"), 7}, {QStringLiteral("SEQUENCIATAM"), seq},
                                          {QStringLiteral("TAMANHO"), name}});
    }
    const QString refusal =
        QStringLiteral("O TAMANHO XG NÃO ESTÁ NA GRADE DE TAMANHOS DA REPRESENTADA - A QUANTIDADE NÃO PODE SER LANÇADA");
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    typeAndEnter(w, "COD_DA_FABRICA", QStringLiteral("CAM700"));
    EXPECT_EQ(find<QPushButton>(w, "T2C")->text(), QStringLiteral("XG"));
    typeAndEnter(w, "T1", QStringLiteral("5"));
    // Typed, or counted by the size button: refused and emptied at once.
    typeAndEnter(w, "T2", QStringLiteral("4"));
    EXPECT_EQ(catcher.notices, QStringList{refusal});
    EXPECT_TRUE(text(w, "T2").isEmpty());
    settle(w);
    find<QPushButton>(w, "T2C")->click();
    settle(w);
    EXPECT_EQ(catcher.notices, (QStringList{refusal, refusal}));
    EXPECT_TRUE(text(w, "T2").isEmpty());
    EXPECT_TRUE(edit(w, "T2")->hasFocus());

    // A quantity that slipped in is refused by the save as well, the screen kept.
    edit(w, "T2")->setText(QStringLiteral("4"));
    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    EXPECT_EQ(catcher.notices.last(), refusal);
    EXPECT_TRUE(storedItem(QStringLiteral("ITEM")).isEmpty());
    EXPECT_EQ(text(w, "T1"), QStringLiteral("5"));
    EXPECT_TRUE(edit(w, "T2")->hasFocus());
    edit(w, "T2")->clear();
    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    EXPECT_EQ(storedItem(QStringLiteral("QTDTOTAL, T2, TIPO")), (QVariantList{5.0, 5.0, QStringLiteral("A")}));
    leaveBeforeTheCalculation(w);
}

// The same product and colour once per order, also when another computer lands it while
// this save waits for the order: the check runs under the order's lock.
TEST_F(OrderItemsWindowTest, TheSameItemLandedMeanwhileIsRefusedUnderTheOrdersLock)
{
    noItemSaved();
    // Stands in for the other computer: its item lands as this save takes the order.
    QSqlDatabase db = f.dm().DalmorQuib.sqlDatabase();
    db.transaction();
    QSqlQuery ddl(db);
    ASSERT_TRUE(ddl.exec(QStringLiteral(
        "create trigger IMPPED_OUTRO_COMPUTADOR for CAPPED after update as begin "
        "if (new.PEDIDO = 8 and new.VALORPEDIDO = 0 and not exists (select 1 from IMPPED where PEDIDO = 8)) then "
        "insert into IMPPED (PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, ITEM, PRODUTO, QTDTOTAL, VALORDIGITADO) "
        "values (8, 5, 1, 2, '.', 1, 1, 'CAM200', 1, 80); end")));
    ASSERT_TRUE(db.commit());

    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    typeAndEnter(w, "COD_DA_FABRICA", QStringLiteral("CAM200"));
    typeAndEnter(w, "T1", QStringLiteral("2"));
    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral(
                                   "Já lançado - vamos retornar - Você pode colocar um complemento no campo "
                                   "COR/COMPLEMENTO para diferenciar do que ja foi lançdo...")});
    EXPECT_TRUE(storedItem(QStringLiteral("ITEM")).isEmpty()) << "no second row, and the save wrote nothing";
    leaveBeforeTheCalculation(w);
}

// A new order starts with empty item fields: nothing of the previous order's last item
// (its code, its discounts) stays to be typed onto.
TEST_F(OrderItemsWindowTest, ASecondOrderStartsWithEmptyItemFields)
{
    QTemporaryDir home;
    qputenv("REPQUIB_HOME", home.path().toUtf8());
    QDir(home.path()).mkdir(QStringLiteral("DistribuidoraQuib")); // where the calculation writes its copy
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    typeAndEnter(w, "COD_DA_FABRICA", QStringLiteral("BON1"));
    typeAndEnter(w, "T1", QStringLiteral("2"));
    typeAndEnter(w, "Desconto", QStringLiteral("5"));
    typeAndEnter(w, "ValDes", QStringLiteral("1"));
    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    // The next item of the same order starts from the code, which typing replaces.
    QLineEdit *code = edit(w, "COD_DA_FABRICA");
    EXPECT_TRUE(code->hasFocus());
    EXPECT_EQ(code->text(), QStringLiteral("BON1"));
    EXPECT_EQ(code->selectedText(), QStringLiteral("BON1"));
    EXPECT_EQ(text(w, "Desconto"), QStringLiteral("5"));

    w.MostraTela3();
    settle(w);
    click(w, "CalPedIDO");
    settle(w);
    ASSERT_EQ(w.SitPed, 0) << catcher.notices.join(QStringLiteral(" | ")).toStdString();

    // A quick header for the next order, stored, and its items.
    edit(w, "Pedido")->setFocus(Qt::MouseFocusReason);
    settle(w);
    click(w, "CapaRapida");
    settle(w);
    click(w, "GraCapItem");
    settle(w);
    ASSERT_EQ(w.telaAtual(), 2);
    ASSERT_NE(text(w, "Pedido"), QString::number(kItemsPedido));
    for (const char *field : {"COD_DA_FABRICA", "Desconto", "ValDes", "DesP", "ValDig", "ValLiqDis"})
        EXPECT_TRUE(text(w, field).isEmpty()) << field;
    EXPECT_TRUE(code->hasFocus());
    QTest::keyClicks(code, QStringLiteral("CAM10"));
    EXPECT_EQ(code->text(), QStringLiteral("CAM10"));
    leaveBeforeTheCalculation(w);
    qunsetenv("REPQUIB_HOME");
}

// Ctrl+A selects the whole code in the code fields of the order window, as a keyboard
// sends it (the control character as its text).
TEST_F(OrderItemsWindowTest, CtrlASelectsTheWholeCode)
{
    noItemSaved();
    auto window = openItems();
    TRepForDet037 &w = *window;
    for (const char *name : {"COD_DA_FABRICA", "CodigoVendedor", "CodTra", "CodTraRed", "PerComRep"}) {
        SCOPED_TRACE(name);
        QLineEdit *field = edit(w, name);
        field->setText(QStringLiteral("123"));
        field->setCursorPosition(1);
        QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        QCoreApplication::sendEvent(field, &ctrlA);
        EXPECT_EQ(field->selectedText(), QStringLiteral("123"));
        field->clear();
    }
    leaveBeforeTheCalculation(w);
}

// One field at a time shows the focus, also when a notice sent the focus elsewhere while
// it was in front.
TEST_F(OrderItemsWindowTest, OneFieldAtATimeShowsTheFocus)
{
    noItemSaved();
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    auto focusShownIn = [&w] {
        QStringList fields;
        for (QLineEdit *field : w.findChildren<QLineEdit *>()) {
            if (field->isVisible() && field->palette().color(QPalette::Base) == kFocusedEntry)
                fields << field->objectName();
        }
        return fields;
    };
    EXPECT_EQ(focusShownIn(), QStringList{QStringLiteral("COD_DA_FABRICA")});
    typeAndEnter(w, "COD_DA_FABRICA", QStringLiteral("BON1"));
    EXPECT_EQ(focusShownIn(), QStringList{QStringLiteral("DesP")});
    // The unit price with no quantity: the notice sends the focus to the quantity.
    edit(w, "ValDig")->setFocus(Qt::TabFocusReason);
    settle(w);
    ASSERT_EQ(catcher.notices, QStringList{QStringLiteral("Quantidade zerada")});
    EXPECT_TRUE(edit(w, "T1")->hasFocus());
    EXPECT_EQ(focusShownIn(), QStringList{QStringLiteral("T1")});
    edit(w, "COD_DA_FABRICA")->setFocus(Qt::MouseFocusReason);
    settle(w);
    EXPECT_EQ(focusShownIn(), QStringList{QStringLiteral("COD_DA_FABRICA")});
    leaveBeforeTheCalculation(w);
}

// Changing an item already in the order puts its saved figures back in the fields as
// they were stored: saved again untouched, it keeps its quantity, ST and discount.
TEST_F(OrderItemsWindowTest, AnItemLoadedForChangeKeepsItsQuantityStAndDiscountWhenSavedAgain)
{
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    typeAndEnter(w, "COD_DA_FABRICA", QStringLiteral("CAM100"));
    typeAndEnter(w, "T1", QStringLiteral("12500,5"));
    typeAndEnter(w, "T2", QStringLiteral("99999"));
    typeAndEnter(w, "ValDig", QStringLiteral("120"));
    typeAndEnter(w, "PercIpi", QStringLiteral("10"));
    typeAndEnter(w, "SubTri", QStringLiteral("3,875"));
    typeAndEnter(w, "Desconto", QStringLiteral("7,4074"));
    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    const QString columns = QStringLiteral("T2, T3, QTDTOTAL, SUBTRI, PERCDES, PRECOTOTAL");
    const QVariantList saved = storedItem(columns);
    ASSERT_EQ(saved.size(), 6);
    EXPECT_EQ(saved[2].toDouble(), 112499.5);
    EXPECT_EQ(saved[3].toDouble(), 3.875);
    EXPECT_EQ(saved[4].toDouble(), 7.4074);

    setQuestionHandler([](const QString &, bool) { return Answer::Yes; });
    // The product typed again and the reference left: "Já lançado - Alterar?", Yes.
    const auto loadForChange = [&w] {
        typeAndEnter(w, "COD_DA_FABRICA", QStringLiteral("CAM100"));
        edit(w, "ReferenciaItem")->setFocus(Qt::TabFocusReason);
        settle(w);
        edit(w, "T1")->setFocus(Qt::TabFocusReason);
        settle(w);
    };
    loadForChange();
    EXPECT_EQ(text(w, "T1"), QStringLiteral("12500,5"));
    EXPECT_EQ(text(w, "T2"), QStringLiteral("99999"));
    EXPECT_EQ(text(w, "SubTri"), QStringLiteral("3,875"));
    EXPECT_EQ(text(w, "Desconto"), QStringLiteral("7,4074"));
    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    EXPECT_EQ(storedItem(columns), saved);
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();

    // Loaded again, its first size's button counts on from the quantity loaded: a click is
    // one piece more, 12501,5.
    loadForChange();
    ASSERT_EQ(text(w, "T1"), QStringLiteral("12500,5"));
    find<QPushButton>(w, "T1C")->click();
    settle(w);
    EXPECT_EQ(text(w, "T1"), QStringLiteral("12501,5"));
    leaveBeforeTheCalculation(w);
}
