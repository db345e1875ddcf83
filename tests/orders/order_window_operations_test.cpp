// The order window's calculation, copy, programming, cancellation and deletion,
// driven through its buttons and panels.
#include "orders/central_order_mark.h"
#include "orders/order_window_037.h"
#include "platform/question_dialog.h"
#include "orders/order_window_037_texts.h"
#include "tests/exchange/calculated_order.h"
#include "tests/notice_catcher.h"
#include "tests/orders/order_fixture.h"
#include "tests/patience.h"
#include "tests/reports/stand_in_lookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::NoticeCatcher;
using repquib::testing::OrderFixture;
using repquib::testing::StandInLookup;
using repquib::testing::saveItemThenEndBeforeTheCalculation;

namespace {

// Runs an order window on a test database and checks each action twice, in the widgets and in the
// stored rows. The constructor lays down a client, a manufacturer, one product and order 8 with a
// single item. A test then opens an order by typing its number and leaving the field, turns the
// screens with ScrollBox1Gesture and clicks buttons by their object names. SitPed carries the
// state between the steps: 999 is an order waiting for its calculation, 0 a calculated one, and
// tests write it directly to reach either. The question handler and REPQUIB_HOME belong to the
// whole process, so the destructor resets both.
class OrderWindowOperationsTest : public ::testing::Test {
protected:
    OrderWindowOperationsTest()
    {
        qputenv("REPQUIB_HOME", home.path().toUtf8());
        QDir(home.path()).mkdir(QStringLiteral("DistribuidoraQuib")); // where the XML copies go
        f.addClient(1, QStringLiteral("Loja Azul"));
        f.addManufacturer(5, QStringLiteral("Calçados Sul"), 57);
        f.addOrder(8, 1, 5);
        // The key 5, 1, 1 is repeated by the item inserted next, which ties that item to this
        // stock of 10.
        run(f.dm().DalmorQuibTransFB, QStringLiteral("insert into PRODUTO (COD_LINHA, COD_CLASSE, SEQ_USUARIO, "
                                                     "COD_DA_FABRICA, ESTOQUE) values (5, 1, 1, 'BOTA', 10)"));
        // 4 pieces at 25 make the order worth 100,00 and bring the stock from 10 down to 6 once it
        // is calculated. T1 repeats the quantity of 4.
        run(f.dm().DalmorQuib, QStringLiteral("insert into IMPPED (PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, "
                                              "ITEM, PRODUTO, QTDTOTAL, VALORDIGITADO, T1) "
                                              "values (8, 5, 1, 1, '.', 1, 1, 'BOTA', 4, 25, 4)"));
        // The item went in by plain SQL, past the window, so the fixture has to mark the order as
        // saved and not yet calculated. Tests that need a calculated order call calculateAsMade
        // afterwards.
        f.itemSaved(8);
        manufacturerLookup.pick(5);
        clientLookup.pick(1);
        // Yes is the default, so a test with no interest in the questions runs on past them. Tests
        // that do care install their own handler.
        setQuestionHandler([](const QString &, bool) { return Answer::Yes; });
    }
    ~OrderWindowOperationsTest() override
    {
        // A handler left by a test may hold references to that test's locals, which are gone by
        // now, so it must not stay installed for the next one.
        setQuestionHandler({});
        qunsetenv("REPQUIB_HOME");
    }

    static QVariant run(FbConnection &connection, const QString &sql)
    {
        connection.open();
        QSqlQuery query(connection.sqlDatabase());
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        return query.next() ? query.value(0) : QVariant();
    }
    // There is no where clause: the figure is meaningful as long as PRODUTO holds just the
    // constructor's row. A test that adds products has to narrow this query.
    double stock() { return run(f.dm().DalmorQuibTransFB, QStringLiteral("select ESTOQUE from PRODUTO")).toDouble(); }
    QVariant orderValue(int pedido, const char *column) { return f.orderValue(pedido, QString::fromLatin1(column)); }

    template <class T>
    static T *find(QWidget &window, const char *name)
    {
        // The search goes through all descendants, so passing a panel instead of the window limits
        // it to that panel. A missing widget is reported by name and null is still returned,
        // because ASSERT cannot be used in a function that returns a value.
        T *found = window.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QWidget &window, const char *name) { find<QPushButton>(window, name)->click(); }

    std::unique_ptr<TRepForDet037> openOrder8() { return openOrder(8); }
    std::unique_ptr<TRepForDet037> openOrder(int pedido)
    {
        auto window = std::make_unique<TRepForDet037>(f.dm());
        window->CodCli = 1;
        window->show();
        window->activateWindow();
        // Focus changes take effect only in an active window, and loading the order hangs on one,
        // so activation has to be waited for before the number is touched.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Setting the text is only half of it: the order is loaded when the number field loses the
        // focus, which leaveNumber brings about.
        find<QLineEdit>(*window, "Pedido")->setText(QString::number(pedido));
        leaveNumber(*window);
        return window;
    }
    static void leaveNumber(TRepForDet037 &window)
    {
        // Moves on as the Tab key would. The number field must have the focus beforehand,
        // otherwise it has nothing to lose and the order is not loaded.
        find<QLineEdit>(window, "CodigoVendedor")->setFocus(Qt::TabFocusReason);
        settle(window);
    }
    static void settle(TRepForDet037 &window)
    {
        // Lets queued work run first, since it may change the focus or the active window. The
        // window is then made active again so that the next focus change takes effect.
        QCoreApplication::processEvents();
        if (!window.isActiveWindow())
            window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    static void closeWindow(TRepForDet037 &window)
    {
        // Closes as a calculated order, whatever state the test left behind.
        window.SitPed = 0;
        window.Image1Click();
        // The window may disappear only after Image1Click has returned, hence the wait. A failed
        // ASSERT leaves this helper only, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, kPatienceMs));
    }

    QTemporaryDir home;
    OrderFixture f;
    // Both lookups take their query from f in these initialisers, so f has to be declared above
    // them. It is then also destroyed after them.
    StandInLookup manufacturerLookup{23, f.dm().QRep};
    StandInLookup clientLookup{31, f.dm().QCli};
};

TEST_F(OrderWindowOperationsTest, CalculationProgrammingCancellationAndDeletion)
{
    // Has to exist before the window does, as the first notice comes while the order is being
    // opened.
    NoticeCatcher catcher;
    auto window = openOrder8();
    // Its item was saved and never calculated: it says so as it opens.
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("PEDIDO NÃO FOI CALCULADO")});
    catcher.notices.clear();
    window->SitPed = 999;
    // Each gesture moves one screen forward, from the header on 1 to the final screen on 3, where
    // the calculation is started.
    window->ScrollBox1Gesture(true);
    window->ScrollBox1Gesture(true);
    ASSERT_EQ(window->telaAtual(), 3);

    // A calculation refused for the missing carrier keeps the order uncalculated.
    f.setManufacturerFlags(5, OrderFixture::flagsWith({4}));
    click(*window, "CalPedIDO");
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("CÓDIGO TRANSPORTADORA NÃO FOI PREENCHIDA  ")});
    EXPECT_EQ(window->SitPed, 999);
    EXPECT_DOUBLE_EQ(stock(), 10);

    // With the carrier filled in, the same click goes through: the stock falls by the item's 4
    // pieces, 10 - 4 = 6, and the value becomes 4 x 25 = 100.
    find<QLineEdit>(*window, "CodTra")->setText(QStringLiteral("3"));
    click(*window, "CalPedIDO");
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("Cálculo efetuado!!"));
    EXPECT_EQ(window->SitPed, 0);
    EXPECT_DOUBLE_EQ(stock(), 6);
    EXPECT_DOUBLE_EQ(orderValue(8, "VALORPEDIDO").toDouble(), 100.0);

    // The programming panel: the order itself, then a follow-up without items, undone.
    click(*window, "ProgramaPedido");
    auto *panel = find<QFrame>(*window, "TelaPro");
    ASSERT_TRUE(panel->isVisible());
    find<QLineEdit>(*panel, "DatPro")->setText(QStringLiteral("10/05/2019"));
    click(*panel, "SpeedButton66");
    // The first order of a series carries its own number here. The follow-up made below carries 8
    // as well, and that is how the two belong together.
    EXPECT_EQ(orderValue(8, "PROGRAMADO").toInt(), 8);
    EXPECT_EQ(orderValue(8, "DATAPROGRAMACAO").toDate(), QDate(2019, 5, 10));
    auto *list = find<QTableWidget>(*panel, "DBGrid5");
    EXPECT_EQ(list->rowCount(), 1);
    find<QLineEdit>(*panel, "DatPro")->setText(QStringLiteral("01/02/2027"));
    click(*panel, "SpeedButton58");
    ASSERT_EQ(list->rowCount(), 2);
    // The list's row order is not taken for granted: of the two rows, the one that does not show 8
    // is the follow-up.
    const int followRow = list->item(0, 0)->text() == QStringLiteral("8") ? 1 : 0;
    const int followUp = list->item(followRow, 0)->text().toInt();
    EXPECT_EQ(orderValue(followUp, "PROGRAMADO").toInt(), 8);
    // Undoing works on the current row. With the follow-up selected, order 8 must be the one that
    // remains in the list.
    list->setCurrentCell(followRow, 0);
    click(*panel, "SpeedButton67");
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("Programação foi desfeita"));
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("8"));
    click(*panel, "SpeedButton61");
    EXPECT_FALSE(panel->isVisible());

    // Cancellation from the header screen.
    window->ScrollBox1Gesture(false);
    window->ScrollBox1Gesture(false);
    ASSERT_EQ(window->telaAtual(), 1);
    // Back on the header the number field has the focus: leaving it opens the order again.
    leaveNumber(*window);
    click(*window, "CancelaPedido");
    auto *telCan = find<QFrame>(*window, "TelCan");
    ASSERT_TRUE(telCan->isVisible());
    find<QRadioButton>(*telCan, "QuemRepresentada")->click();
    find<QLineEdit>(*telCan, "CanObs")->setText(QStringLiteral("sem estoque"));
    click(*telCan, "SpeedButton53");
    // 6 is what choosing QuemRepresentada stores. Cancelling also moves BORDERO to 3.
    EXPECT_EQ(orderValue(8, "CANCELADO").toInt(), 6);
    EXPECT_EQ(orderValue(8, "BORDERO").toInt(), 3);
    click(*telCan, "SpeedButton56");
    // Asked for a second time, the panel must still show who cancelled and why.
    click(*window, "CancelaPedido");
    EXPECT_TRUE(find<QRadioButton>(*telCan, "QuemRepresentada")->isChecked());
    EXPECT_EQ(find<QLineEdit>(*telCan, "CanObs")->text(), QStringLiteral("sem estoque"));
    click(*telCan, "SpeedButton56");

    // Deletion gives the stock back, once the question is answered Yes.
    const int before = catcher.notices.size();
    // No and Cancel are separate answers, and both must leave the order, the stock and the notices
    // as they were.
    for (const Answer answer : {Answer::No, Answer::Cancel}) {
        setQuestionHandler([answer](const QString &, bool) { return answer; });
        click(*window, "EliminaPedido");
        leaveNumber(*window); // the number field took the focus back: leaving it opens the order again
    }
    EXPECT_EQ(catcher.notices.size(), before);
    EXPECT_DOUBLE_EQ(stock(), 6);
    setQuestionHandler([](const QString &, bool) { return Answer::Yes; });
    click(*window, "EliminaPedido");
    // Counting from before skips the notices of the earlier steps, so the deletion must give
    // exactly this one.
    EXPECT_EQ(catcher.notices.mid(before), QStringList{QStringLiteral("Pedido eliminado!!!!!")});
    // The 4 pieces taken by the calculation come back: 6 + 4 = 10.
    EXPECT_DOUBLE_EQ(stock(), 10);
    EXPECT_EQ(run(f.dm().DalmorQuib, QStringLiteral("select count(*) from CAPPED where PEDIDO = 8")).toInt(), 0);
    closeWindow(*window);
}

TEST_F(OrderWindowOperationsTest, AChangedOrderOfTheCentralOfficeAsksOnceWhetherItBecomesThisComputers)
{
    // As it came from the central office: calculated, else opening it asks for its calculation.
    repquib::testing::calculateAsMade(f.dm(), 8);
    run(f.dm().DalmorQuib, QStringLiteral("insert into PEDCEN (PEDIDO) values (8)"));
    // Values other than 0, so that the resets expected after a Yes can be told from fields that
    // were never set.
    run(f.dm().DalmorQuib, QStringLiteral("update CAPPED set PEDIDOVENDEDOR = 77, BORDERO = 2 where PEDIDO = 8"));
    const auto marked = [this] { return run(f.dm().DalmorQuib, QStringLiteral("select count(*) from PEDCEN")).toInt(); };
    // No has to come first: it leaves the PEDCEN row in place, so the second pass starts from an
    // order still marked as the central office's. Yes removes the row and would leave nothing to
    // ask about.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        QStringList asked;
        // The list is captured by reference and is new in each pass, so the handler is installed
        // again with it.
        setQuestionHandler([&asked, answer](const QString &text, bool) {
            asked << text;
            return answer;
        });
        auto window = openOrder8();
        NoticeCatcher catcher;
        window->ScrollBox1Gesture(true);
        window->ScrollBox1Gesture(true);
        ASSERT_EQ(window->telaAtual(), 3);
        find<QLineEdit>(*window, "CodTra")->setText(QStringLiteral("3"));
        click(*window, "CalPedIDO"); // nothing changed: nothing to ask
        EXPECT_TRUE(asked.isEmpty());
        // A calculation brings SitPed back to 0, so each round sets 999 again to pass for a fresh
        // change. Two changes in one window must lead to a single question.
        for (int change = 0; change < 2; ++change) {
            window->SitPed = 999;
            click(*window, "CalPedIDO");
        }
        EXPECT_EQ(asked, QStringList{centralOrderChangedQuestion()}) << "once for the order opened";
        closeWindow(*window);
        // Only the outcome of No is checked here. What Yes leaves behind is checked after the
        // loop, when no later pass can alter it.
        if (answer == Answer::No) {
            EXPECT_EQ(marked(), 1) << "the change stays here only";
            EXPECT_EQ(orderValue(8, "PEDIDOVENDEDOR").toInt(), 77);
        }
    }
    EXPECT_EQ(marked(), 0) << "an order of this computer now";
    EXPECT_EQ(orderValue(8, "PEDIDOVENDEDOR").toInt(), 0);
    EXPECT_EQ(orderValue(8, "BORDERO").toInt(), 0) << "to be sent";
    EXPECT_TRUE(centralOrderChangedQuestion().startsWith(
        QStringLiteral("este pedido veio da central; a alteração fica só neste computador e a próxima atualização a substitui")));
}

TEST_F(OrderWindowOperationsTest, CopyGoesToTheClientOfTheLookup)
{
    // Calculated, as a copy needs its source.
    repquib::testing::calculateAsMade(f.dm(), 8);
    auto window = openOrder8();
    NoticeCatcher catcher;
    // An uncalculated order must be turned away before the client lookup opens, which is why the
    // lookup's inputs are still empty afterwards.
    window->SitPed = 999;
    click(*window, "CopiaPedido");
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("PEDIDO NÃO FOI CALCULADO")});
    EXPECT_TRUE(clientLookup.inputs.isEmpty());

    window->SitPed = 0;
    click(*window, "CopiaPedido");
    ASSERT_EQ(clientLookup.inputs.size(), 1);
    EXPECT_EQ(clientLookup.inputs.first().value(QStringLiteral("CliPos")).toInt(), 1);
    EXPECT_EQ(clientLookup.inputs.first().value(QStringLiteral("ConAti")).toInt(), 1);
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("COPIA DO PEDIDO EFETIVADA!!"));
    const int copy = find<QLineEdit>(*window, "Pedido")->text().toInt();
    EXPECT_NE(copy, 8);
    // The manufacturer was set up with 57, and the copy takes the next number.
    EXPECT_EQ(find<QLineEdit>(*window, "PedidoRep")->text(), QStringLiteral("58"));
    // The copy does not inherit the calculated state of its source: it waits for a calculation of
    // its own.
    EXPECT_EQ(window->SitPed, 999);
    EXPECT_EQ(orderValue(copy, "CODIGOCLIENTE").toInt(), 1);
    EXPECT_EQ(run(f.dm().DalmorQuib, QStringLiteral("select count(*) from IMPPED where PEDIDO = %1").arg(copy)).toInt(), 1);
    // The window has left the source order for its copy: the source is free again.
    EXPECT_EQ(orderValue(8, "SEL").toString(), QStringLiteral(" "));
    closeWindow(*window);
    // Closing the window on the copy must not mark the source order again.
    EXPECT_EQ(orderValue(8, "SEL").toString(), QStringLiteral(" "));
}

// "Calculo do pedido" stores the order's value as the printout prints it and the final screen
// shows it (the lines 14,26 and 14,26, their gross 15,02 and 15,02), not their exact sum
// rounded once (128,5285), and the header shows that value too, as the opened order does.
TEST_F(OrderWindowOperationsTest, CalculationStoresAndShowsTheTotalsAsPrintedAsTheOpenedOrder)
{
    // Two lines of 1,5 pieces at 10,01 less 5 %: 9,5095 a piece, 14,26425 a line.
    for (const int seq : {2, 3}) {
        // arg replaces each %1, so one value fills SEQUSUARIO, SEQ, ITEM and the end of the
        // product name: 2 gives MEIA2 and 3 gives MEIA3, two distinct rows.
        run(f.dm().DalmorQuib, QStringLiteral("insert into IMPPED (PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, "
                                              "ITEM, PRODUTO, QTDTOTAL, VALORDIGITADO, PERCDES, T1) "
                                              "values (8, 5, 1, %1, '.', %1, %1, 'MEIA%1', 1.5, 10.01, 5, 1.5)")
                                   .arg(seq));
    }
    NoticeCatcher catcher;
    auto window = openOrder8();
    // Its items were saved and never calculated: it says so as it opens.
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("PEDIDO NÃO FOI CALCULADO")});
    catcher.notices.clear();
    window->SitPed = 999;
    window->ScrollBox1Gesture(true);
    window->ScrollBox1Gesture(true);
    ASSERT_EQ(window->telaAtual(), 3);
    click(*window, "CalPedIDO");
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("Cálculo efetuado!!"));
    EXPECT_DOUBLE_EQ(orderValue(8, "VALORPEDIDO").toDouble(), 128.52) << "100,00, 14,26 and 14,26";
    // Each line gives 15,02 - 14,26 = 0,76 of discount, and two of them 1,52. The item of 100,00
    // has none.
    EXPECT_DOUBLE_EQ(orderValue(8, "TOTDES").toDouble(), 1.52);
    EXPECT_EQ(find<QLineEdit>(*window, "ValTotPed")->text(), QStringLiteral("128,52"));
    EXPECT_EQ(find<QLabel>(*window, "LTotPed")->text(), QStringLiteral("R$ 128,52"));
    EXPECT_EQ(find<QLabel>(*window, "LTodDes")->text(), QStringLiteral("R$ 1,52"));
    // 4 + 1,5 + 1,5 pieces, shown without decimals as the sum is whole.
    EXPECT_EQ(find<QLabel>(*window, "LTotPcs")->text(), QStringLiteral("7"));
    closeWindow(*window);

    // The same totals as the order opened again shows them.
    window = openOrder8();
    // This window has calculated nothing, so the figure comes from what was stored.
    EXPECT_EQ(find<QLineEdit>(*window, "ValTotPed")->text(), QStringLiteral("128,52"));
    window->ScrollBox1Gesture(true);
    window->ScrollBox1Gesture(true);
    EXPECT_EQ(find<QLabel>(*window, "LTotPed")->text(), QStringLiteral("R$ 128,52"));
    EXPECT_EQ(find<QLabel>(*window, "LTodDes")->text(), QStringLiteral("R$ 1,52"));
    EXPECT_EQ(find<QLabel>(*window, "LTotPcs")->text(), QStringLiteral("7"));
    closeWindow(*window);
}

// Order 9 had 10 % typed on its cascade and 3 pieces at 50,00 saved, and the program ended before
// its calculation: its header says 0. Opened again, the window asks for the calculation and holds
// the order as after an item's save; calculated, the header and the final screen show 150,00 less
// 15,00: 135,00, of 3 pieces. Opened once more it asks nothing.
TEST_F(OrderWindowOperationsTest, AnOrderLeftUncalculatedByAnItemsSaveAsksForItsCalculationWhenOpened)
{
    f.addOrder(9, 1, 5);
    saveItemThenEndBeforeTheCalculation(f.dm(), 9, 5);
    NoticeCatcher catcher;
    auto window = openOrder(9);
    EXPECT_EQ(catcher.notices, QStringList{order_window_texts::kNaoCalculado});
    // Opening the order has set this by itself. Unlike the tests above, this one never assigns
    // 999, so the calculation below starts from the state the window found.
    EXPECT_EQ(window->SitPed, 999);
    window->ScrollBox1Gesture(true);
    window->ScrollBox1Gesture(true);
    ASSERT_EQ(window->telaAtual(), 3);
    click(*window, "CalPedIDO");
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("Cálculo efetuado!!"));
    EXPECT_DOUBLE_EQ(orderValue(9, "VALORPEDIDO").toDouble(), 135.0);
    EXPECT_DOUBLE_EQ(orderValue(9, "TOTDES").toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(orderValue(9, "QTDTOTAL").toDouble(), 3.0);
    EXPECT_EQ(find<QLineEdit>(*window, "ValTotPed")->text(), QStringLiteral("135,00"));
    EXPECT_EQ(find<QLabel>(*window, "LTotPed")->text(), QStringLiteral("R$ 135,00"));
    EXPECT_EQ(find<QLabel>(*window, "LTodDes")->text(), QStringLiteral("R$ 15,00"));
    EXPECT_EQ(find<QLabel>(*window, "LTotPcs")->text(), QStringLiteral("3"));
    closeWindow(*window);

    catcher.notices.clear();
    // The new window is opened before the assignment destroys the old one, which closeWindow has
    // already hidden.
    window = openOrder(9);
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join('\n').toStdString();
    EXPECT_NE(window->SitPed, 999);
    EXPECT_EQ(find<QLineEdit>(*window, "ValTotPed")->text(), QStringLiteral("135,00"));
    closeWindow(*window);
}

} // namespace
