// The order window's item screen launching many items at once, driven through
// its widgets on fresh databases: "MAIS VENDIDOS" and "DO EXCEL" open their
// panels for the order in the window and the items they add show on the item
// screen; a product sold by colour takes its quantities in the colour panel;
// and the item list's changes show once it has closed.
#include "order_items/best_sellers_panel.h"
#include "order_items/item_launch_panels_037.h"
#include "order_items/item_list_window_040.h"
#include "order_items/spreadsheet_import_panel.h"
#include "orders/item_launch_panels.h"
#include "orders/manufacturer_flags.h"
#include "orders/order_item_state.h"
#include "orders/order_recalculation.h"
#include "orders/order_window_037.h"
#include "platform/question_dialog.h"
#include "platform/error_dialog.h"
#include "tests/notice_catcher.h"
#include "tests/orders/order_fixture.h"
#include "tests/platform/spreadsheet_fixtures.h"
#include "tests/reports/stand_in_lookup.h"
#include "tests/window_driver.h"
#include "ui/template/window_catalog.h"

#include "data/schema.h"
#include "data/table_rows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::NoticeCatcher;
using repquib::testing::OrderFixture;
using repquib::testing::StandInLookup;

namespace {

// The order in the window, of client 1. It starts without items, so what a test finds in it was
// launched there or inserted by the test itself.
constexpr int kPedido = 8;
constexpr int kEarlier = 6; // another client's order of the last months
constexpr int kRep = 5;

// Each test gets its own databases through the order fixture, a small catalogue of one
// manufacturer and an earlier order for the ranking to draw on. The helpers press the window's
// real buttons and read results twice, from the database and from the grid, so a window that saves
// without refreshing is caught.
class OrderWindowLaunchTest : public ::testing::Test, protected repquib::testing::WindowDriver {
protected:
    // The order of the steps matters at the end: insertItem recalculates the earlier order, so its
    // header and the manufacturer must be there first. The panels are registered before a window
    // is created.
    OrderWindowLaunchTest()
    {
        registerItemLaunchPanels();
        f.addClient(1, QStringLiteral("Loja Azul"), 0, 2);
        f.addClient(3, QStringLiteral("Loja Verde"), 0, 2);
        f.addSalesPerson(2, QStringLiteral("Rui"));
        f.addManufacturer(kRep, QStringLiteral("Calçados Sul"), 57);
        manufacturerLookup.pick(kRep);
        f.addOrder(kPedido, 1, kRep);
        f.addOrder(kEarlier, 3, kRep);
        // The window ranks by the current date, so the sale is dated a month back from today and
        // not on a fixed day.
        run(QStringLiteral("update CAPPED set DATAPEDIDO = ? where PEDIDO = ?"),
            {QDate::currentDate().addMonths(-1), kEarlier});
        addProduct(1, QStringLiteral("BON1"), QStringLiteral("BONÉ"), 30.0, 0);
        addProduct(2, QStringLiteral("BON2"), QStringLiteral("BONÉ ABA"), 40.0, 0);
        addProduct(3, QStringLiteral("MEIA2"), QStringLiteral("MEIA"), 5.0, 2);
        addProduct(4, QStringLiteral("MEIA3"), QStringLiteral("MEIA LONGA"), 7.0, 3);
        // The two products sold by colour get the same three colours, numbered VERDE 1, AZUL 2,
        // ROSA 3. An item saved per colour carries that number in COR.
        for (const int seq : {3, 4}) {
            int n = 0;
            for (const char *name : {"VERDE", "AZUL", "ROSA"})
                insert(QStringLiteral("CORPRO"), {{QStringLiteral("CODIGOFORNECEDOR"), kRep},
                                                  {QStringLiteral("CODIGOCLASSE"), 1},
                                                  {QStringLiteral("SEQUENCIA"), seq},
                                                  {QStringLiteral("SEQUENCIACOR"), ++n},
                                                  {QStringLiteral("DESCRICAO"), QString::fromLatin1(name)}});
        }
        insertItem(kEarlier, 1, QStringLiteral("BON1"), 7);
    }
    // The panel maker and both dialog handlers are set outside the fixture and would carry over
    // into the next test.
    ~OrderWindowLaunchTest() override
    {
        setItemLaunchPanelsMaker({});
        setQuestionHandler({});
        setErrorDialogHandler({});
    }

    void insert(const QString &table, const QVariantMap &values)
    {
        // The order's items live in the orders' database, the catalogue in its own.
        insertRow(table == QLatin1String("IMPPED") ? f.dm().QImpPed : f.dm().QPro, schemaTable(table), values);
    }
    // LANPORREF sets how a product is launched: with 0 the quantity is typed on the item screen,
    // with 2 the colour panel saves one item that lists the colours, with 3 it leads to one item
    // per colour.
    void addProduct(int seq, const QString &code, const QString &description, double price, int lanPorRef)
    {
        insert(QStringLiteral("PRODUTO"),
               {{QStringLiteral("COD_LINHA"), kRep}, {QStringLiteral("COD_CLASSE"), 1}, {QStringLiteral("SEQ_USUARIO"), seq},
                {QStringLiteral("COD_DA_FABRICA"), code}, {QStringLiteral("DESCRICAO"), description},
                {QStringLiteral("PRECO_VENDA"), price}, {QStringLiteral("PERCIPI"), 0.0}, {QStringLiteral("SUBTRI"), 0.0},
                {QStringLiteral("ESTOQUE"), 40.0}, {QStringLiteral("UNIDADE"), QStringLiteral("PC")},
                {QStringLiteral("LANPORREF"), lanPorRef}, {QStringLiteral("SEQTAM"), 0}, {QStringLiteral("ATIVADO"), 0}});
    }
    // SEQUSUARIO gets the item number, not the product's sequence: MEIA2 as item 2 carries 2
    // although it is product 3. The code in PRODUTO is what links the sale to the catalogue.
    // QTDTOTAL and T1 hold the same quantity, so the sizes add up to the total when the order is
    // recalculated.
    void insertItem(int pedido, int item, const QString &code, double quantity)
    {
        insert(QStringLiteral("IMPPED"), {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), kRep},
                                          {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQUSUARIO"), item},
                                          {QStringLiteral("COR"), QStringLiteral(".")}, {QStringLiteral("SEQ"), item},
                                          {QStringLiteral("ITEM"), item}, {QStringLiteral("PRODUTO"), code},
                                          {QStringLiteral("DESCRICAO"), code}, {QStringLiteral("QTDTOTAL"), quantity},
                                          {QStringLiteral("T1"), quantity}, {QStringLiteral("VALORDIGITADO"), 10.0},
                                          {QStringLiteral("PRECOUNITARIO"), 10.0}});
        // The earlier order as its calculation left it.
        OrderRecalculation(f.dm()).recalculate({.pedido = pedido,
                                                .switches = calculationSwitches(loadManufacturerFlags(f.dm(), kRep)),
                                                .orderValueDiscount = 0.0,
                                                .sizesAsStored = false});
    }
    // Values are bound by position, one for each question mark. A failing statement marks the test
    // as failed, but the assertion only leaves this helper and the caller goes on.
    void run(const QString &sql, const QVariantList &values)
    {
        QSqlQuery query(f.dm().DalmorQuib.sqlDatabase());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        ASSERT_TRUE(query.exec());
    }
    // The order's items as "PRODUTO COR QTDTOTAL", by ITEM.
    QStringList storedItems(int pedido = kPedido)
    {
        QSqlQuery query(f.dm().DalmorQuib.sqlDatabase());
        query.prepare(QStringLiteral("select PRODUTO, COR, QTDTOTAL from IMPPED where PEDIDO = ? order by ITEM"));
        query.addBindValue(pedido);
        EXPECT_TRUE(query.exec());
        QStringList items;
        while (query.next())
            items << QStringLiteral("%1 %2 %3").arg(query.value(0).toString().trimmed(),
                                                    query.value(1).toString().trimmed(),
                                                    QString::number(query.value(2).toDouble()));
        return items;
    }
    // The products the item screen's grid shows, by row.
    static QStringList shownItems(TRepForDet037 &window)
    {
        QAbstractItemModel *model = find<QAbstractItemView>(window, "DBGridItem")->model();
        QStringList shown;
        for (int row = 0; model && row < model->rowCount(); ++row)
            shown << model->index(row, 1).data().toString() + QLatin1Char(' ') + model->index(row, 4).data().toString();
        return shown;
    }

    // Client, order and Cond are set before show(), so the window opens with them in place. The
    // focus then goes to a header field and is given time to settle before the item screen, screen
    // 2, is asked for.
    std::unique_ptr<TRepForDet037> openItems()
    {
        auto window = std::make_unique<TRepForDet037>(f.dm());
        window->CodCli = 1;
        window->PedTra = kPedido;
        window->Cond = 1;
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        find<QLineEdit>(*window, "CodigoVendedor")->setFocus(Qt::TabFocusReason);
        settle(*window);
        window->MostraTela2();
        settle(*window);
        EXPECT_EQ(window->telaAtual(), 2);
        return window;
    }
    // Leaves the order as a user does: an order whose items changed is calculated first.
    static void close(TRepForDet037 &window)
    {
        if (window.SitPed == 999) {
            find<QPushButton>(window, "CalPedIDO")->click();
            settle(window);
        }
        EXPECT_EQ(window.SitPed, 0) << "the order is calculated";
        window.Image1Click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }));
    }

    // "MAIS VENDIDOS": the ranking panel it shows.
    static BestSellersPanel *openRanking(TRepForDet037 &window)
    {
        find<QPushButton>(window, "MaisVendidos")->click();
        settle(window);
        return window.findChild<BestSellersPanel *>(QStringLiteral("TelRan"));
    }
    // "DO EXCEL" with the code in column A and the quantity in B, from line 2 of the
    // sheet; "PROCESSA". The panel, or null when it did not open.
    static SpreadsheetImportPanel *importSheet(TRepForDet037 &window, const QString &sheet)
    {
        find<QPushButton>(window, "DoExcel")->click();
        settle(window);
        auto *excel = window.findChild<SpreadsheetImportPanel *>(QStringLiteral("TelaExcel"));
        if (!excel || !excel->isVisible())
            return nullptr;
        excel->map()->item(0, 1)->setText(QStringLiteral("1"));
        excel->map()->item(1, 1)->setText(QStringLiteral("2"));
        excel->chooseFile = [sheet] { return sheet; };
        excel->Inicio()->setText(QStringLiteral("2"));
        excel->processButton()->click();
        settle(window);
        return excel;
    }

    // Selecting first makes the typed code replace the one in the field, and Return confirms it as
    // a user would.
    static void typeCode(TRepForDet037 &window, const QString &code)
    {
        QLineEdit *field = find<QLineEdit>(window, "COD_DA_FABRICA");
        field->setFocus(Qt::TabFocusReason);
        settle(window);
        field->selectAll();
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
        settle(window);
    }

    // The lookup below takes a query of this fixture, so f has to be declared first: members are
    // built in the order of their declaration and destroyed in reverse.
    OrderFixture f;
    StandInLookup manufacturerLookup{23, f.dm().QRep};
};

// Both panels add to one order in one window, so the second import also shows that the items of
// the first survive it and that the numbering goes on.
TEST_F(OrderWindowLaunchTest, BestSellersAndSpreadsheetPanelsImportIntoTheOrderInTheWindow)
{
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;

    // "MAIS VENDIDOS": the ranking of the window's manufacturer, without the order itself.
    auto *ranking = openRanking(w);
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(ranking->isVisible());
    // The only sale in the databases is the 7 pieces of BON1 to the other client, which makes one
    // row and leaves this client's purchase column at ".".
    ASSERT_EQ(ranking->ranking().size(), 1u);
    EXPECT_EQ(ranking->ranking()[0].produto, QStringLiteral("BON1"));
    EXPECT_EQ(ranking->ranking()[0].qtd, 7);
    EXPECT_EQ(ranking->ranking()[0].data, QStringLiteral(".")) << "this client never bought it";
    // Column 2 is the quantity to import, the one cell of the row meant for typing.
    ASSERT_TRUE(ranking->model()->setData(ranking->model()->index(0, 2), 3));
    find<QPushButton>(*ranking, "SpeedButton70")->click();
    settle(w);
    EXPECT_FALSE(ranking->isVisible());
    EXPECT_EQ(storedItems(), QStringList{QStringLiteral("BON1 . 3")});
    EXPECT_EQ(shownItems(w), QStringList{QStringLiteral("BON1 3")});
    // 3 pieces at the catalogue's 30.00 make 90.00. The 10.00 of the earlier sale plays no part.
    EXPECT_EQ(find<QLabel>(w, "TotPedItem")->text(), QStringLiteral("R$ 90,00"));
    EXPECT_EQ(w.SitPed, 999);
    EXPECT_TRUE(find<QLineEdit>(w, "COD_DA_FABRICA")->hasFocus());

    // "DO EXCEL": the spreadsheet's lines go into the same order.
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("pedido.xlsx"));
    // NADA is in no catalogue row. It costs one notice and the import carries on to its end, so
    // the notice of success follows it.
    repquib::testing::writeXlsx(sheet, {{QStringLiteral("CODIGO"), QStringLiteral("QTD")},
                                        {QStringLiteral("BON2"), 4},
                                        {QStringLiteral("NADA"), 1}});
    auto *excel = importSheet(w, sheet);
    ASSERT_NE(excel, nullptr);
    EXPECT_FALSE(excel->isVisible());
    EXPECT_EQ(storedItems(), (QStringList{QStringLiteral("BON1 . 3"), QStringLiteral("BON2 . 4")}));
    EXPECT_EQ(shownItems(w), (QStringList{QStringLiteral("BON1 3"), QStringLiteral("BON2 4")}));
    // The 90.00 from before plus 4 pieces of BON2 at 40.00, which is 160.00, make 250.00.
    EXPECT_EQ(find<QLabel>(w, "TotPedItem")->text(), QStringLiteral("R$ 250,00"));
    EXPECT_EQ(catcher.notices, (QStringList{QStringLiteral("PRODUTO NÃO EXISTE - NADA"),
                                            QStringLiteral("IMPORTAÇÃO EFETUADA COM SUCESSO")}));
    close(w);
}

// Walks one import through three products by hand. With the constructor's sale the ranking holds
// MEIA2 with 5, BON1 with 7 and BON2 with 8.
TEST_F(OrderWindowLaunchTest, BestSellersNeedingColoursOrSizesAreHandedToTheItemScreenOneAfterTheOther)
{
    insertItem(kEarlier, 2, QStringLiteral("MEIA2"), 5);
    insertItem(kEarlier, 3, QStringLiteral("BON2"), 8);
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    auto *ranking = openRanking(w);
    ASSERT_NE(ranking, nullptr);
    QAbstractItemModel *rows = ranking->model();
    ASSERT_EQ(rows->rowCount(), 3);
    // Each of the three rows is marked with a quantity of 1, so the quantities saved later, 4, 2
    // and 3, can only be the ones typed on the item screen.
    for (int row = 0; row < rows->rowCount(); ++row)
        ASSERT_TRUE(rows->setData(rows->index(row, 2), 1));

    // The smallest seller first: MEIA2 is sold by colour, so the import stops at it
    // and the item screen takes it with its colour panel.
    find<QPushButton>(*ranking, "SpeedButton70")->click();
    settle(w);
    // Nothing is stored yet, not even the two products that need no colours: the import halted at
    // the first one it took.
    EXPECT_TRUE(storedItems().isEmpty());
    EXPECT_EQ(find<QLineEdit>(w, "COD_DA_FABRICA")->text(), QStringLiteral("MEIA2"));
    // Beside it, the products marked for import.
    QFrame *toImport = ranking->TelaLanTam();
    EXPECT_TRUE(toImport->isVisible());
    EXPECT_EQ(find<QTableView>(*toImport, "DBGrid7")->model()->rowCount(), 3);
    auto *colours = w.findChild<QFrame *>(QStringLiteral("TelLanCor"));
    ASSERT_NE(colours, nullptr);
    ASSERT_TRUE(colours->isVisible());
    // The panel opens with the keyboard on the first colour, so 4 goes to VERDE. It is stored as
    // the item's total, in place of the 1 marked in the ranking.
    QTest::keyClick(QApplication::focusWidget(), '4');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle(w);
    find<QPushButton>(*colours, "SpeedButton36")->click();
    settle(w);

    // Saved, and the largest marked seller left comes up for its quantity.
    EXPECT_EQ(storedItems(), QStringList{QStringLiteral("MEIA2 . 4")});
    EXPECT_EQ(find<QLineEdit>(w, "COD_DA_FABRICA")->text(), QStringLiteral("BON2"));
    EXPECT_EQ(find<QLineEdit>(w, "DesP")->text(), QStringLiteral("BONÉ ABA"));
    // The product handed over arrives complete, with its description and its catalogue price of
    // 40.00, and only the quantity is missing. That is why the focus is on T1.
    EXPECT_EQ(find<QLineEdit>(w, "ValDig")->text(), QStringLiteral("40,00"));
    QLineEdit *t1 = find<QLineEdit>(w, "T1");
    EXPECT_TRUE(t1->hasFocus());
    QTest::keyClicks(t1, QStringLiteral("2"));
    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    // BON2 sold 8 and BON1 sold 7, so BON1 comes last.
    EXPECT_EQ(storedItems(), (QStringList{QStringLiteral("MEIA2 . 4"), QStringLiteral("BON2 . 2")}));
    EXPECT_EQ(find<QLineEdit>(w, "COD_DA_FABRICA")->text(), QStringLiteral("BON1"));
    EXPECT_EQ(shownItems(w).size(), 2);
    // The last one saved, nothing is left to bring up.
    QTest::keyClicks(t1, QStringLiteral("3"));
    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    // With the third item saved, the list of marked products closes by itself and the focus
    // returns to the code, ready for ordinary typing.
    EXPECT_EQ(storedItems().size(), 3);
    EXPECT_FALSE(toImport->isVisible());
    EXPECT_TRUE(find<QLineEdit>(w, "COD_DA_FABRICA")->hasFocus());
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();
    close(w);
}

// The two panels are cancelled in one window, one after the other, so the first must also leave
// the screen fit for opening the second.
TEST_F(OrderWindowLaunchTest, CancelGivesTheProductCodeBack)
{
    struct Case {
        const char *button;
        const char *panel;
        const char *cancel;
        QString codeAfter;
    };
    // The spreadsheet's "CANCELA" empties the code; the best sellers' leaves it.
    const Case cases[] = {{"MaisVendidos", "TelRan", "SpeedButton72", QStringLiteral("BON")},
                          {"DoExcel", "TelaExcel", "SpeedButton44", QString()}};
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    QLineEdit *code = find<QLineEdit>(w, "COD_DA_FABRICA");
    // BON is typed without Return and is only the beginning of a code, so no product is on the
    // screen when the button is pressed.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        code->setFocus(Qt::TabFocusReason);
        settle(w);
        code->selectAll();
        QTest::keyClicks(code, QStringLiteral("BON"));
        find<QPushButton>(w, c.button)->click();
        settle(w);
        auto *panel = w.findChild<QFrame *>(QString::fromLatin1(c.panel));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        find<QPushButton>(*panel, c.cancel)->click();
        settle(w);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(code->hasFocus());
        EXPECT_EQ(code->text(), c.codeAfter);
    }
    // Cancelling adds nothing and raises no notice, so the order can be closed without a
    // calculation.
    EXPECT_TRUE(storedItems().isEmpty());
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();
    close(w);
}

TEST_F(OrderWindowLaunchTest, WithoutThePanelsTheButtonsSayTheFunctionIsNotAvailable)
{
    // Takes back what the constructor registered, and does so before the window is created.
    setItemLaunchPanelsMaker({});
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    find<QPushButton>(w, "MaisVendidos")->click();
    find<QPushButton>(w, "DoExcel")->click();
    // The notices may arrive after the clicks have returned, so the test waits until both are in
    // before comparing them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return catcher.notices.size() == 2; }));
    EXPECT_EQ(catcher.notices, (QStringList{notAvailableMessage(), notAvailableMessage()}));
    close(w);
}

// The same quantities are typed in five rounds, which differ in the product's way of launching and
// in how the panel is left.
TEST_F(OrderWindowLaunchTest, ColourPanelTakesAQuantityPerColour)
{
    enum class Leave { Esc, Sair, Cancela };
    struct Case {
        const char *code;
        Leave leave;
        QStringList stored;   // "PRODUTO COR QTDTOTAL"
        QString description;  // of the first item
        QString rename;       // typed over the first colour's name after F2
    };
    // The typed quantities are 12 for colour 1 and 6 for colour 3. Launched as one item they are
    // stored as 18 under ".", launched per colour as two items under 1 and 3. The colour left
    // empty appears in neither, and a cancel stores nothing.
    const Case cases[] = {
        // In line: after the panel the price is completed and "GRAVA ITEM" saves one
        // item per colour with a quantity, keyed by the colour's line.
        {"MEIA3", Leave::Esc, {QStringLiteral("MEIA3 1 12"), QStringLiteral("MEIA3 3 6")},
         QStringLiteral("MEIA LONGA  VERDE    "), {}},
        // One item listing the colours, saved as the panel is left.
        {"MEIA2", Leave::Sair, {QStringLiteral("MEIA2 . 18")}, QStringLiteral("MEIA VERDE->12 ROSA->6 "), {}},
        // A name changed after F2 goes into the item's text.
        {"MEIA2", Leave::Sair, {QStringLiteral("MEIA2 . 18")}, QStringLiteral("MEIA VERDE CLARO->12 ROSA->6 "),
         QStringLiteral("VERDE CLARO")},
        {"MEIA2", Leave::Cancela, {}, {}, {}},
        {"MEIA3", Leave::Cancela, {}, {}, {}},
    };
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    // The rounds share one window, so each has to end with no items in the order, no pending
    // notice and the focus back on the code.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        typeCode(w, QString::fromLatin1(c.code));
        auto *panel = w.findChild<QFrame *>(QStringLiteral("TelLanCor"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        // NaoFazPag is 1 for as long as the colour panel is open and goes back to 0 when it
        // closes, checked at the end of the round.
        EXPECT_EQ(w.NaoFazPag, 1);
        auto *grid = find<QTableView>(*panel, "DBGrid2");
        ASSERT_EQ(grid->model()->rowCount(), 3);
        EXPECT_EQ(grid->model()->index(2, 1).data().toString(), QStringLiteral("ROSA"));
        EXPECT_TRUE(grid->hasFocus());
        // F2 opens the name for editing and Return accepts it. The cursor then has to stand on
        // that row's quantity, because the loop below types without choosing a cell.
        if (!c.rename.isEmpty()) {
            QTest::keyClick(grid, Qt::Key_F2);
            QTest::keyClicks(QApplication::focusWidget(), c.rename);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle(w);
            EXPECT_EQ(grid->model()->index(0, 1).data().toString(), c.rename);
            EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 2)) << "Enter goes on to the quantity";
        }
        // 12 for VERDE, nothing for AZUL, 6 for ROSA; Enter walks down the quantities.
        for (const char *typed : {"12", "", "6"}) {
            // The focused widget is asked for again at each key, as typing can move the focus from
            // the grid to a cell's editor. The empty text sends no key, so its Return just passes
            // AZUL by.
            for (const char *key = typed; *key; ++key)
                QTest::keyClick(QApplication::focusWidget(), *key);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle(w);
        }
        EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("12"));
        EXPECT_EQ(grid->model()->index(2, 2).data().toString(), QStringLiteral("6"));
        // The focus stays in the list while it is open.
        find<QLineEdit>(w, "ValDig")->setFocus(Qt::TabFocusReason);
        settle(w);
        EXPECT_TRUE(grid->hasFocus());
        // Checked in one round only. The notice is cleared afterwards, since the round ends by
        // expecting none.
        if (c.leave == Leave::Esc) {
            // Nor does the item list open over it.
            find<QPushButton>(w, "ItensPedido")->click();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !catcher.notices.isEmpty(); }));
            EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("VC DEVE FECHAR A TELA DE LANÇAMENTO DE REFERÊNCIAS")});
            catcher.notices.clear();
            settle(w);
        }

        // Escape closes the panel and keeps the quantities, Sair closes it and saves, Cancela
        // closes it and drops them.
        switch (c.leave) {
        case Leave::Esc:
            QTest::keyClick(grid, Qt::Key_Escape);
            settle(w);
            EXPECT_TRUE(find<QLineEdit>(w, "ValDig")->hasFocus());
            // 12 + 6 = 18 is brought to the item screen as one quantity, and pressing GravaItem
            // then splits it into an item for each colour.
            EXPECT_EQ(find<QLineEdit>(w, "T1")->text(), QStringLiteral("18"));
            find<QPushButton>(w, "GravaItem")->click();
            break;
        case Leave::Sair: find<QPushButton>(*panel, "SpeedButton36")->click(); break;
        case Leave::Cancela: find<QPushButton>(*panel, "SpeedButton60")->click(); break;
        }
        settle(w);
        if (c.leave == Leave::Cancela) {
            // CanCor records the cancel in the item's state.
            EXPECT_EQ(w.itemState().CanCor, 1);
            // The quantities went with the cancel: the price cannot be reached with
            // them, and the focus goes back to the code.
            find<QLineEdit>(w, "ValDig")->setFocus(Qt::TabFocusReason);
            settle(w);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !catcher.notices.isEmpty(); }));
            EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("Quantidade zerada")});
            catcher.notices.clear();
            settle(w);
        }
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(w.NaoFazPag, 0);
        // Stored and shown are compared separately: the database must hold the expected lines and
        // the grid the same number of rows.
        EXPECT_EQ(storedItems(), c.stored);
        EXPECT_EQ(shownItems(w).size(), c.stored.size());
        EXPECT_TRUE(find<QLineEdit>(w, "COD_DA_FABRICA")->hasFocus());
        // Only rounds that save an item have a text to compare. It is not trimmed here, so the
        // trailing spaces in the expected texts count.
        if (!c.description.isEmpty()) {
            QSqlQuery query(f.dm().DalmorQuib.sqlDatabase());
            query.prepare(QStringLiteral("select DESCRICAO from IMPPED where PEDIDO = ? order by ITEM"));
            query.addBindValue(kPedido);
            ASSERT_TRUE(query.exec() && query.next());
            EXPECT_EQ(query.value(0).toString(), c.description);
        }
        EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();
        // Empties the order for the next round. The items of MEIA3 would otherwise still be there
        // when MEIA2 is compared with a single line.
        run(QStringLiteral("delete from IMPPED where PEDIDO = ?"), {kPedido});
    }
    close(w);
}

// Launched by colour, the item's description lists the colours: past its column it is cut
// there, and the quantities typed are saved.
TEST_F(OrderWindowLaunchTest, ALongDescriptionIsCutToItsColumnAndTheQuantitiesSaved)
{
    // 5 characters and 55 more make a description of 60, and the space added below brings it to 61
    // before the first colour.
    const QString description = QStringLiteral("MEIA ") + QString(55, QLatin1Char('X'));
    addProduct(5, QStringLiteral("MEIA5"), description, 5.0, 2);
    constexpr int kColours = 12;
    QString launched = description + QLatin1Char(' ');
    for (int n = 1; n <= kColours; ++n) {
        // The number is padded to two digits, 1 becoming 01, so each name is 16 characters long
        // and adds 20 with its "->1 ". Twelve colours bring the text to 61 + 240 = 301.
        const QString name = QStringLiteral("COR %1 ESTAMPADA").arg(n, 2, 10, QLatin1Char('0'));
        insert(QStringLiteral("CORPRO"), {{QStringLiteral("CODIGOFORNECEDOR"), kRep}, {QStringLiteral("CODIGOCLASSE"), 1},
                                          {QStringLiteral("SEQUENCIA"), 5}, {QStringLiteral("SEQUENCIACOR"), n},
                                          {QStringLiteral("DESCRICAO"), name}});
        launched += name + QStringLiteral("->1 ");
    }
    // Guards the test itself: with a text of 250 characters or fewer nothing would be cut and the
    // check at the end would prove nothing.
    ASSERT_GT(launched.size(), 250);
    QStringList errors;
    setErrorDialogHandler([&errors](const QString &text) { errors << text; });
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    typeCode(w, QStringLiteral("MEIA5"));
    auto *panel = w.findChild<QFrame *>(QStringLiteral("TelLanCor"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    // One piece per colour. Return moves down to the next quantity, so the twelve rounds fill the
    // list from top to bottom.
    for (int n = 1; n <= kColours; ++n) {
        QTest::keyClick(QApplication::focusWidget(), '1');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle(w);
    }
    find<QPushButton>(*panel, "SpeedButton36")->click();
    settle(w);
    // The handler refers to the local list of errors, so it is removed while that list still
    // exists.
    setErrorDialogHandler({});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
    // The quantity is complete, 12 times 1, although the text names fewer colours.
    EXPECT_EQ(storedItems(), QStringList{QStringLiteral("MEIA5 . 12")});
    QSqlQuery query(f.dm().DalmorQuib.sqlDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral("select DESCRICAO from IMPPED where PEDIDO = %1").arg(kPedido)) && query.next());
    // After the first 61 characters there is room for 189 more: nine whole colours of 20 and the
    // first 9 characters of the tenth, "COR 10 ES".
    EXPECT_EQ(query.value(0).toString(), launched.left(250));
    close(w);
}

// The window moves on to another order of the same client: "MAIS VENDIDOS" ranks and
// imports for that order, not for the one the ranking was first built for.
TEST_F(OrderWindowLaunchTest, BestSellersFollowTheOrderInTheWindow)
{
    // A second order of client 1 with the same manufacturer, so the two differ in nothing the
    // ranking could tell them apart by except the order itself.
    constexpr int kOther = 9;
    f.addOrder(kOther, 1, kRep);
    QStringList questions;
    // Answers Yes and keeps the text, which lets the test tell a ranking that was offered again
    // from one that was built anew.
    setQuestionHandler([&questions](const QString &text, bool) {
        questions << text;
        return Answer::Yes;
    });
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    auto *ranking = openRanking(w);
    ASSERT_NE(ranking, nullptr);
    // Cancelling leaves the panel in the window with the ranking it built for the first order,
    // which is the state the rest of the test depends on.
    find<QPushButton>(*ranking, "SpeedButton72")->click();
    settle(w);

    // To the header, and on to the other order.
    find<QPushButton>(w, "VoltaCapa")->click();
    settle(w);
    typeAndEnter(w, "Pedido", QString::number(kOther));
    w.MostraTela2();
    settle(w);
    // The window shows the same panel object again and does not make a second one, so what it
    // remembers of the first order is really put to the test.
    ASSERT_EQ(openRanking(w), ranking);
    ASSERT_TRUE(ranking->isVisible());
    ASSERT_EQ(ranking->ranking().size(), 1u);
    ASSERT_TRUE(ranking->model()->setData(ranking->model()->index(0, 2), 3));
    find<QPushButton>(*ranking, "SpeedButton70")->click();
    settle(w);
    EXPECT_TRUE(questions.isEmpty()) << "the ranking of the other order is not offered";
    // The import has to reach the order now in the window, and the first one must stay without
    // items.
    EXPECT_EQ(storedItems(kOther), QStringList{QStringLiteral("BON1 . 3")});
    EXPECT_TRUE(storedItems(kPedido).isEmpty());
    EXPECT_EQ(f.orderValue(kOther, QStringLiteral("VALORPEDIDO")).toDouble(), 0.0) << "its totals wait for the calculation";
    // The value of the first order is unchanged, so neither the import nor the change of order
    // touched its header.
    EXPECT_EQ(f.orderValue(kPedido, QStringLiteral("VALORPEDIDO")).toDouble(), 1234.5);
    EXPECT_EQ(shownItems(w), QStringList{QStringLiteral("BON1 3")});

    // Offered again for the same order.
    openRanking(w);
    // Exactly one question: the ranking now on hand was built for this order, so this time it is
    // offered.
    EXPECT_EQ(questions, QStringList{QStringLiteral("Ja Existe pesquisa - deseja manter?")});
    find<QPushButton>(*ranking, "SpeedButton72")->click();
    settle(w);
    close(w);
}

// Best sellers handed over one after the other each come with their own prices.
TEST_F(OrderWindowLaunchTest, ABestSellerHandedOverTakesItsOwnPrice)
{
    addProduct(5, QStringLiteral("CALCA1"), QStringLiteral("CALÇA"), 90.0, 0);
    addProduct(6, QStringLiteral("CALCA2"), QStringLiteral("CALÇA LONGA"), 40.0, 0);
    // One size, U, is enough for the products to be handed to the item screen instead of being
    // imported directly. Their prices can then be read in its fields.
    for (const int seq : {5, 6})
        insert(QStringLiteral("TAMPRO"), {{QStringLiteral("CODIGOFORNECEDOR"), kRep}, {QStringLiteral("CODIGOCLASSE"), 1},
                                          {QStringLiteral("SEQUENCIA"), seq}, {QStringLiteral("SEQUENCIATAM"), 1},
                                          {QStringLiteral("TAMANHO"), QStringLiteral("U")}});
    // Only CALCA1, sequence 5, has a price under VERAO: 99.00 against 90.00 in the catalogue.
    // CALCA2 has none and must fall back to its own 40.00.
    insert(QStringLiteral("PREPRO"), {{QStringLiteral("LINHA"), kRep}, {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQ"), 5},
                                      {QStringLiteral("REFERENCIA"), QStringLiteral("VERAO")}, {QStringLiteral("PRECO"), 99.0}});
    // 2 pieces against 5 decide the order in which they are handed over: CALCA1 first.
    insertItem(kEarlier, 2, QStringLiteral("CALCA1"), 2);
    insertItem(kEarlier, 3, QStringLiteral("CALCA2"), 5);
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    // The reference must stand in the window before the import, as the price is looked up under it
    // when a product is handed over.
    find<QLineEdit>(w, "Referencia")->setText(QStringLiteral("VERAO"));
    auto *ranking = openRanking(w);
    ASSERT_NE(ranking, nullptr);
    QAbstractItemModel *rows = ranking->model();
    for (int row = 0; row < rows->rowCount(); ++row) {
        // BON1 is in the ranking too, from the constructor's sale, and is left unmarked so that
        // only the two trousers are handed over.
        if (rows->index(row, 0).data().toString().startsWith(QStringLiteral("CALCA"))) {
            ASSERT_TRUE(rows->setData(rows->index(row, 2), 1));
        }
    }
    find<QPushButton>(*ranking, "SpeedButton70")->click();
    settle(w);
    // The smaller seller first, at its table price; then the other at its list price.
    EXPECT_EQ(find<QLineEdit>(w, "COD_DA_FABRICA")->text(), QStringLiteral("CALCA1"));
    EXPECT_EQ(find<QLineEdit>(w, "ValDig")->text(), QStringLiteral("99,00"));
    QTest::keyClicks(find<QLineEdit>(w, "T1"), QStringLiteral("1"));
    find<QPushButton>(w, "GravaItem")->click();
    settle(w);
    EXPECT_EQ(find<QLineEdit>(w, "COD_DA_FABRICA")->text(), QStringLiteral("CALCA2"));
    // A price carried over from the first product would show 99,00 here. The original price kept
    // in the item state has to change along with the field.
    EXPECT_EQ(find<QLineEdit>(w, "ValDig")->text(), QStringLiteral("40,00"));
    EXPECT_EQ(w.itemState().PrecoProOri, 40.0);
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QStringLiteral(" | ")).toStdString();
    close(w);
}

// An import stopped by a database error keeps the items saved before it: the order shows
// them and needs its calculation before the window lets it go.
TEST_F(OrderWindowLaunchTest, ASpreadsheetImportStoppedPartWayLeavesTheOrderToBeCalculated)
{
    QSqlDatabase db = f.dm().DalmorQuib.sqlDatabase();
    // The trigger makes the database itself refuse BON2, so the failure comes in the middle of an
    // import whose first line is already saved.
    for (const char *ddl : {"create exception E_FALHA 'falha provocada'",
                            "create trigger IMPPED_FALHA for IMPPED before insert as begin "
                            "if (new.PRODUTO = 'BON2') then exception E_FALHA; end"}) {
        // Each statement is committed by itself and in this order, because the trigger names the
        // exception, which has to exist by then.
        db.transaction();
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QString::fromLatin1(ddl)));
        ASSERT_TRUE(db.commit());
    }
    QStringList errors;
    setErrorDialogHandler([&errors](const QString &text) { errors << text; });
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("pedido.xlsx"));
    repquib::testing::writeXlsx(sheet, {{QStringLiteral("CODIGO"), QStringLiteral("QTD")},
                                        {QStringLiteral("BON1"), 2},
                                        {QStringLiteral("BON2"), 3}});
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    // The starting point matters: the 999 found after the import can then only come from the
    // import.
    ASSERT_EQ(w.SitPed, 0);
    auto *excel = importSheet(w, sheet);
    ASSERT_NE(excel, nullptr);
    // The error is shown once and carries the database's own text.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("falha provocada"))) << errors.first().toStdString();
    // BON1 stays saved, so its line was not rolled back together with the failing one.
    EXPECT_EQ(storedItems(), QStringList{QStringLiteral("BON1 . 2")});
    EXPECT_EQ(shownItems(w), QStringList{QStringLiteral("BON1 2")});
    // 2 pieces at 30.00: the total on the screen follows what was saved, not what the sheet asked
    // for.
    EXPECT_EQ(find<QLabel>(w, "TotPedItem")->text(), QStringLiteral("R$ 60,00"));
    EXPECT_EQ(w.SitPed, 999);
    // An import that broke off must not announce success as well.
    EXPECT_FALSE(catcher.notices.contains(QStringLiteral("IMPORTAÇÃO EFETUADA COM SUCESSO")));
    close(w);
}

// Repriced by a reference in the item list, the order keeps that reference: the header
// shows it and the next "GRAVA" stores it again.
TEST_F(OrderWindowLaunchTest, ARepricingReferenceOfTheItemListStaysWithTheOrder)
{
    // The order needs an item from the start, since the list reprices what is there.
    insertItem(kPedido, 1, QStringLiteral("BON1"), 2);
    run(QStringLiteral("update CAPPED set REFERENCIA = 'VERAO' where PEDIDO = ?"), {kPedido});
    // Both references have the same price, 33.00, so the test is about the name kept with the
    // order and not about the amount.
    for (const char *reference : {"VERAO", "INVERNO"})
        insert(QStringLiteral("PREPRO"), {{QStringLiteral("LINHA"), kRep}, {QStringLiteral("CLASSE"), 1},
                                          {QStringLiteral("SEQ"), 1}, {QStringLiteral("REFERENCIA"), QString::fromLatin1(reference)},
                                          {QStringLiteral("PRECO"), 33.0}});
    setQuestionHandler([](const QString &, bool) { return Answer::Yes; });
    // The item list window itself, its reference "INVERNO" chosen and confirmed.
    registerWindow(40, WindowOpener([this](const QVariantMap &inputs) {
                       // The list is opened with the order and manufacturer the window passes,
                       // then worked through its own buttons: open the references, choose the row,
                       // confirm. The confirmation gets its Yes from the handler above.
                       TRepForDet040 list(f.dm());
                       list.Pedido = inputs.value(QStringLiteral("Pedido")).toInt();
                       list.CodRep = inputs.value(QStringLiteral("CodRep")).toInt();
                       list.show();
                       EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
                       find<QPushButton>(list, "SpeedButton1")->click();
                       auto *references = find<QTableView>(list, "GridCon");
                       QAbstractItemModel *model = references->model();
                       // The row is found by its text, so the test does not depend on how the
                       // references are sorted.
                       for (int row = 0; row < model->rowCount(); ++row) {
                           if (model->index(row, 0).data().toString() == QLatin1String("INVERNO"))
                               references->setCurrentIndex(model->index(row, 0));
                       }
                       find<QPushButton>(list, "SpeedButton16")->click();
                       return QVariantMap();
                   }));
    auto window = openItems();
    NoticeCatcher catcher;
    TRepForDet037 &w = *window;
    EXPECT_EQ(find<QLineEdit>(w, "Referencia")->text(), QStringLiteral("VERAO"));
    find<QPushButton>(w, "ItensPedido")->click();
    settle(w);
    // The opener holds a pointer to this test, so it is removed as soon as the list has been used.
    registerWindow(40, WindowOpener());
    // The list wrote INVERNO to the database, and the window's own field must follow. With the old
    // VERAO still in it, the save below would write that back over the new reference.
    EXPECT_EQ(f.orderValue(kPedido, QStringLiteral("REFERENCIA")).toString(), QStringLiteral("INVERNO"));
    EXPECT_EQ(find<QLineEdit>(w, "Referencia")->text(), QStringLiteral("INVERNO"));
    // Saving the header writes the field to the order, which is the step that would undo the
    // repricing if the field were stale.
    find<QPushButton>(w, "GraCap")->click();
    settle(w);
    EXPECT_EQ(f.orderValue(kPedido, QStringLiteral("REFERENCIA")).toString(), QStringLiteral("INVERNO"));
    close(w);
}

// The changes are made by plain SQL, without telling the window, so it can only show them by
// reading the items again after the list closes.
TEST_F(OrderWindowLaunchTest, ItemListChangesShowOnTheItemScreenOnceItCloses)
{
    insertItem(kPedido, 1, QStringLiteral("BON1"), 2);
    insertItem(kPedido, 2, QStringLiteral("BON2"), 5);
    // The list stands in for window 040: it deletes the first item and corrects the second.
    QVariantMap opened;
    // The opener runs while the window waits for the list to close and returns no values, as there
    // is nothing for the window to take from the answer.
    registerWindow(40, WindowOpener([&](const QVariantMap &inputs) {
                       opened = inputs;
                       // Deleting one item and changing the other covers both kinds of change: a
                       // row that must vanish from the grid and a quantity, 5 to 9, that must be
                       // replaced.
                       run(QStringLiteral("delete from IMPPED where PEDIDO = ? and ITEM = 1"), {kPedido});
                       run(QStringLiteral("update IMPPED set QTDTOTAL = 9 where PEDIDO = ? and ITEM = 2"), {kPedido});
                       return QVariantMap();
                   }));
    auto window = openItems();
    TRepForDet037 &w = *window;
    EXPECT_EQ(shownItems(w), (QStringList{QStringLiteral("BON1 2"), QStringLiteral("BON2 5")}));
    find<QPushButton>(w, "ItensPedido")->click();
    settle(w);
    // The whole map is compared, so an input added to or dropped from the call to window 040 shows
    // up here.
    EXPECT_EQ(opened, (QVariantMap{{QStringLiteral("Pedido"), kPedido}, {QStringLiteral("CodRep"), kRep}}));
    EXPECT_EQ(shownItems(w), QStringList{QStringLiteral("BON2 9")});
    // Coming back from the list leaves the order waiting for its calculation, and close()
    // therefore calculates it first.
    EXPECT_EQ(w.SitPed, 999);
    // The opener refers to the local variable opened, so it is taken out before the test ends.
    registerWindow(40, WindowOpener());
    close(w);
}

} // namespace
