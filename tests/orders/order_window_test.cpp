// The order window driven through its widgets: a new order from the quick header,
// saved and opened again; reservations given back and no order left marked in use
// however the window closes; orders in use elsewhere; the header checks; the switches.
#include "orders/order_window_037.h"
#include "platform/question_dialog.h"
#include "tests/notice_catcher.h"
#include "tests/orders/order_fixture.h"
#include "tests/patience.h"
#include "tests/reports/stand_in_lookup.h"
#include "ui/template/period_dates.h"
#include "ui/template/window_catalog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::kPatienceMs;
using repquib::testing::NoticeCatcher;
using repquib::testing::OrderFixture;
using repquib::testing::StandInLookup;

namespace {

// Drives a real order window over a database fixture, finding widgets by object name and reading
// the outcome from the tables, the caught notices and the window's own fields. The tests open the
// window, move the focus or click, let the event loop run the deferred steps, and then check. Much
// hangs on the number field: leaving it reserves a number or loads an order, entering it gives an
// unused number back. A test that sets SitPed to 999 puts it back to 0 before closing. Question
// handlers and registered operations outlive the window, so they are reset.
class OrderWindowTest : public ::testing::Test {
protected:
    OrderWindowTest()
    {
        // The expected values of the tests come from here: client 1 is the one open() sets, sales
        // person 2 fills CodigoVendedor, and manufacturer 5 stands at order 57, so its next order
        // is 58. The lookup answers 5 whenever the quick header asks for a manufacturer.
        f.addClient(1, QStringLiteral("Loja Azul"), 0, 2);
        f.addSalesPerson(2, QStringLiteral("Rui"));
        f.addManufacturer(5, QStringLiteral("Calçados Sul"), 57);
        manufacturerLookup.pick(5);
    }
    // A test's handler captures that test's locals by reference, so it must be gone before the
    // next test can raise a question.
    ~OrderWindowTest() override { setQuestionHandler({}); }

    std::unique_ptr<TRepForDet037> open(int pedTra = 0, int cond = 0)
    {
        // The inputs are set before show(), as a calling window would do it: with pedTra 1 the
        // number field already holds 1 when this returns. The wait is an EXPECT because a fatal
        // assertion can only be used in a function returning void.
        auto window = std::make_unique<TRepForDet037>(f.dm());
        window->CodCli = 1;
        window->PedTra = pedTra;
        window->Cond = cond;
        window->setTitleLine(QStringLiteral("Pedido: Loja Azul"));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    template <class T>
    static T *find(TRepForDet037 &window, const char *name)
    {
        // The lookup matches both the type and the object name, so a renamed widget and one of
        // another class fail alike, with the name printed.
        T *found = window.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QLineEdit *edit(TRepForDet037 &window, const char *name) { return find<QLineEdit>(window, name); }
    static QPushButton *button(TRepForDet037 &window, const char *name) { return find<QPushButton>(window, name); }

    // Leaves the number field the way a user does: on to the next field.
    static void leaveNumber(TRepForDet037 &window)
    {
        // The focus change starts the number field's exit; the steps it defers run inside
        // settle(), so the results may be checked once this returns.
        edit(window, "CodigoVendedor")->setFocus(Qt::TabFocusReason);
        settle(window);
    }
    // Lets the deferred steps run and the window become active again after a notice.
    static void settle(TRepForDet037 &window)
    {
        QCoreApplication::processEvents();
        // Without a window manager nothing gives the window back its activation.
        if (!window.isActiveWindow())
            window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    static void enterNumber(TRepForDet037 &window)
    {
        // Entering the field has deferred steps of its own, such as giving back an unused number,
        // hence the settle() here too.
        edit(window, "Pedido")->setFocus(Qt::MouseFocusReason);
        settle(window);
    }

    static void closeByImage(TRepForDet037 &window)
    {
        // Closing may finish after the click returns, so the helper waits for the window to
        // disappear. The window object itself lives on in the test's unique_ptr and its fields can
        // still be read. A failed ASSERT leaves only this helper, not the calling test.
        window.Image1Click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, kPatienceMs));
    }

    int registryRows()
    {
        // An open window has one row in this table and a closed one none, so the count shows
        // whether closing cleaned up after itself.
        return repquib::testing::scalar(f.dm().DalmorLocalFB, QStringLiteral("select count(*) from PROGRAMASABERTOS"))
            .toInt();
    }

    // The fixture must stay declared before the lookup: members are built in this order, and the
    // lookup's initializer already uses the fixture's data module. Destruction runs the other way
    // round.
    OrderFixture f;
    StandInLookup manufacturerLookup{23, f.dm().QRep};
};

} // namespace

TEST_F(OrderWindowTest, ANewOrderIsSavedOpenedAgainAndLeftFreeOnClose)
{
    // Without a number the window starts in the mode for new orders, with the focus waiting in the
    // number field.
    auto window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Inclusão de pedidos"));
    EXPECT_EQ(registryRows(), 1);
    EXPECT_TRUE(edit(*window, "Pedido")->hasFocus());

    NoticeCatcher catcher;
    // The click takes manufacturer 5 from the lookup and fills the whole header: order number 1,
    // the manufacturer's own number 57 + 1 = 58, the sales person, today's date and the buyer. At
    // this point the number is only reserved in the counter table.
    button(*window, "CapaRapida")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(edit(*window, "Pedido")->text(), QStringLiteral("1"));
    EXPECT_EQ(edit(*window, "PedidoRep")->text(), QStringLiteral("58"));
    EXPECT_EQ(edit(*window, "CodigoFornecedor")->text(), QStringLiteral("5"));
    EXPECT_EQ(edit(*window, "CodigoVendedor")->text(), QStringLiteral("2"));
    EXPECT_EQ(find<QLabel>(*window, "LV")->text(), QStringLiteral("Rui"));
    EXPECT_EQ(edit(*window, "DataPedido")->text(), formatDate(QDate::currentDate()));
    EXPECT_EQ(edit(*window, "Comprador")->text(), QStringLiteral("Márcia"));
    EXPECT_EQ(f.contPedCount(1), 1);
    EXPECT_EQ(window->Cond, 0); // the number field was left after the quick header

    button(*window, "GraCap")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QLatin1Char('|')).toStdString();
    // Saving is what moves the manufacturer's counter from 57 to 58; a refused save leaves it at
    // 57, as the collection test checks.
    EXPECT_EQ(f.orderValue(1, QStringLiteral("PEDSEQREP")).toInt(), 58);
    EXPECT_EQ(f.orderValue(1, QStringLiteral("CODIGOCLIENTE")).toInt(), 1);
    EXPECT_EQ(f.orderValue(1, QStringLiteral("CODIGOVENDEDOR")).toInt(), 2);
    EXPECT_EQ(f.manufacturerValue(5, QStringLiteral("PEDSEQ")).toInt(), 58);
    // GraCap returns to the number field after saving, while GraCapItem, used further down, goes
    // on to the items screen.
    EXPECT_TRUE(edit(*window, "Pedido")->hasFocus());

    // Leaving the number field opens the stored order and marks it in use.
    leaveNumber(*window);
    EXPECT_EQ(window->Cond, 1);
    EXPECT_EQ(f.orderValue(1, QStringLiteral("SEL")).toString(), QStringLiteral("U"));
    EXPECT_EQ(find<QLabel>(*window, "LR")->text(), QStringLiteral("Calçados Sul"));
    EXPECT_EQ(edit(*window, "Comprador")->text(), QStringLiteral("Márcia"));

    // Saved again, the header is updated, not inserted, and the counter stays.
    edit(*window, "Comprador")->setText(QStringLiteral("Paula"));
    // The counter still at 58 shows that the second save used no further number of the
    // manufacturer. Had the header been taken for a new one, it would have gone to 59.
    button(*window, "GraCapItem")->click();
    EXPECT_EQ(f.orderValue(1, QStringLiteral("COMPRADOR")).toString(), QStringLiteral("Paula"));
    EXPECT_EQ(f.manufacturerValue(5, QStringLiteral("PEDSEQ")).toInt(), 58);
    EXPECT_EQ(window->telaAtual(), 2);
    EXPECT_TRUE(find<QRadioButton>(*window, "Pag2")->isChecked());

    f.addItem(1); // an item entered: the order stays
    closeByImage(*window);
    // A blank, not an empty string, is the mark of an order that nobody has open.
    EXPECT_EQ(f.orderValue(1, QStringLiteral("SEL")).toString(), QStringLiteral(" "));
    EXPECT_EQ(f.contPedCount(1), 1); // a used number keeps its row
    EXPECT_EQ(registryRows(), 0);
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QLatin1Char('|')).toStdString();

    // Reopened by a caller with the number, the order loads when the field is left; its item was
    // saved and never calculated, so it asks for its calculation, which the user then runs.
    auto again = open(1, 1);
    EXPECT_EQ(edit(*again, "Pedido")->text(), QStringLiteral("1"));
    leaveNumber(*again);
    EXPECT_EQ(edit(*again, "Comprador")->text(), QStringLiteral("Paula"));
    EXPECT_EQ(f.orderValue(1, QStringLiteral("SEL")).toString(), QStringLiteral("U"));
    // The catcher has been running since the first window and was empty until here, so the list
    // must hold exactly this one notice.
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("PEDIDO NÃO FOI CALCULADO")});
    button(*again, "CalPedIDO")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(again->SitPed, 0) << catcher.notices.join(QLatin1Char('|')).toStdString();
    // Esc in the number field closes the window, which frees the order.
    enterNumber(*again);
    QTest::keyClick(edit(*again, "Pedido"), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again->isVisible(); }, kPatienceMs));
    EXPECT_EQ(f.orderValue(1, QStringLiteral("SEL")).toString(), QStringLiteral(" "));
}

TEST_F(OrderWindowTest, AnUnusedReservationIsGivenBack)
{
    // Number 41 is reserved and 42 already belongs to an order, so the next free number is 43.
    // Stored orders alone do not set the number: with only order 7 stored, another test gets 1.
    f.reserveInContPed(41);
    f.addOrder(42, 1, 5);
    auto window = open();
    leaveNumber(*window);
    EXPECT_EQ(edit(*window, "Pedido")->text(), QStringLiteral("43"));
    EXPECT_EQ(f.contPedCount(43), 1);
    // Entering the number field again gives it back; leaving it empty takes it anew.
    enterNumber(*window);
    // The reservation goes as soon as the field is entered, not at the close, so that the user may
    // type another number without holding this one.
    EXPECT_EQ(f.contPedCount(43), 0);
    edit(*window, "Pedido")->clear();
    leaveNumber(*window);
    EXPECT_EQ(edit(*window, "Pedido")->text(), QStringLiteral("43"));
    closeByImage(*window);
    EXPECT_EQ(f.contPedCount(43), 0);
    // Only the window's own reservation may go; 41 was reserved outside it and has to survive.
    EXPECT_EQ(f.contPedCount(41), 1);
}

TEST_F(OrderWindowTest, AnOrderInUseByAnotherComputerIsReportedAndMayBeTakenOver)
{
    f.addOrder(7, 1, 5, QStringLiteral("U"));
    // Yes has to come first. It leaves the order marked U, so the second pass finds it in use
    // again; No clears the mark, and a pass after it would raise neither notice nor question.
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "abandon" : "take over");
        QStringList questions;
        // The handler refers to this pass's list and answer. The next pass replaces it, and after
        // the last one the fixture's destructor clears it.
        setQuestionHandler([&](const QString &text, bool) {
            questions << text;
            return answer;
        });
        auto window = open();
        NoticeCatcher catcher;
        edit(*window, "Pedido")->setText(QStringLiteral("7"));
        leaveNumber(*window);
        EXPECT_EQ(catcher.notices,
                  QStringList{QStringLiteral("Pedido sendo usado por outro usuáiro    ou    foi abortado indevidamente")});
        EXPECT_EQ(questions, QStringList{QStringLiteral("ABANDONA O PEDIDO?")});
        // Abandoning empties the field and leaves the other computer's mark alone. Taking over
        // keeps the number in the field and resets the mark to a blank.
        if (answer == Answer::Yes) {
            EXPECT_TRUE(edit(*window, "Pedido")->text().isEmpty());
            EXPECT_EQ(f.orderValue(7, QStringLiteral("SEL")).toString(), QStringLiteral("U"));
        } else {
            EXPECT_EQ(edit(*window, "Pedido")->text(), QStringLiteral("7"));
            EXPECT_EQ(f.orderValue(7, QStringLiteral("SEL")).toString(), QStringLiteral(" "));
        }
        closeByImage(*window);
    }
}

TEST_F(OrderWindowTest, OpeningNumbersThatCannotBeOpened)
{
    // The order is stored for client 9 first and the client removed afterwards, which leaves an
    // order pointing at a client that no longer exists.
    f.addOrder(45, 9, 5);
    f.removeClientKeepingOrders(9); // its client is gone
    auto window = open();
    NoticeCatcher catcher;
    edit(*window, "Pedido")->setText(QStringLiteral("99999"));
    leaveNumber(*window);
    // value(0) yields an empty string when no notice came, so a missing notice shows as a failed
    // comparison instead of an index out of range.
    EXPECT_EQ(catcher.notices.value(0), QStringLiteral("Pedido não existe"));
    EXPECT_EQ(window->Cond, 0);
    EXPECT_TRUE(find<QRadioButton>(*window, "Pag1")->isChecked());

    catcher.notices.clear();
    edit(*window, "Pedido")->setText(QStringLiteral("45"));
    leaveNumber(*window);
    EXPECT_EQ(catcher.notices.value(0), QStringLiteral("CLIENTE NÃO ENCONTRADO - Código: 9"));
    EXPECT_EQ(f.orderValue(45, QStringLiteral("CODIGOCLIENTE")).toInt(), 9);
    closeByImage(*window);
    // A refused order must not stay marked as in use, or the next attempt to open it would be met
    // with the question about another user.
    EXPECT_NE(f.orderValue(45, QStringLiteral("SEL")).toString(), QStringLiteral("U"));
}

TEST_F(OrderWindowTest, FunctionsOfLaterVersionsSayTheyAreNotAvailable)
{
    auto window = open();
    NoticeCatcher catcher;
    QTest::keyClick(edit(*window, "Pedido"), Qt::Key_F3);
    // No order is open, so the button is enabled by hand: click() does nothing on a disabled
    // button, and the second notice would be missing.
    button(*window, "TrocaCliente")->setEnabled(true);
    button(*window, "TrocaCliente")->click();
    EXPECT_EQ(catcher.notices, QStringList({notAvailableMessage(), notAvailableMessage()}));
    closeByImage(*window);
}

TEST_F(OrderWindowTest, PreviewMailAndPlainTextButtonsHandTheOrderShownToThePrintout)
{
    QVariantMap previewed;
    QVariantMap mailed;
    QVariantMap printed;
    registerOperation(QStringLiteral("VerPedClick"), WindowOpener([&previewed](const QVariantMap &inputs) {
                          previewed = inputs;
                          return QVariantMap();
                      }));
    registerOperation(QStringLiteral("EnviaEmailClick"), WindowOpener([&mailed](const QVariantMap &inputs) {
                          mailed = inputs;
                          return QVariantMap{{QStringLiteral("Enviou"), false}};
                      }));
    registerOperation(QStringLiteral("ImprimeMatricial"), WindowOpener([&printed](const QVariantMap &inputs) {
                          printed = inputs;
                          return QVariantMap();
                      }));
    auto window = open();
    window->SitPed = 999;
    // No order 77 is stored. The buttons have to hand over what the window shows, not what a table
    // holds.
    edit(*window, "Pedido")->setText(QStringLiteral("77"));
    window->findChild<QPlainTextEdit *>(QStringLiteral("ObsPed"))->setPlainText(QStringLiteral("Linha 1\nLinha 2"));
    for (const char *name : {"VerPed", "EnviaEmail", "ImpMat"}) {
        button(*window, name)->setEnabled(true);
        button(*window, name)->click();
    }
    EXPECT_EQ(previewed.value(QStringLiteral("SitPed")).toInt(), 999);
    EXPECT_EQ(previewed.value(QStringLiteral("Pedido")).toString(), QStringLiteral("77"));
    // The manufacturer field was never filled, so only the presence of the key is checked here,
    // not its value.
    EXPECT_TRUE(previewed.contains(QStringLiteral("CodigoFornecedor")));
    EXPECT_EQ(mailed.value(QStringLiteral("SitPed")).toInt(), 999);
    EXPECT_EQ(mailed.value(QStringLiteral("Pedido")).toString(), QStringLiteral("77"));
    EXPECT_TRUE(mailed.contains(QStringLiteral("Cond")));
    EXPECT_TRUE(mailed.contains(QStringLiteral("CodigoFornecedor")));
    EXPECT_EQ(printed.value(QStringLiteral("Pedido")).toInt(), 77);
    EXPECT_EQ(printed.value(QStringLiteral("ObsPed")).toString(), QStringLiteral("Linha 1\nLinha 2"));
    registerOperation(QStringLiteral("VerPedClick"), nullptr);
    registerOperation(QStringLiteral("EnviaEmailClick"), nullptr);
    registerOperation(QStringLiteral("ImprimeMatricial"), nullptr);
    window->SitPed = 0; // an order waiting for its calculation would keep the window open
    closeByImage(*window);
}

TEST_F(OrderWindowTest, TheItemsWaitForASavedHeader)
{
    auto window = open();
    NoticeCatcher catcher;
    leaveNumber(*window);
    // The number is reserved but the header has not been saved, so the jump to the third screen is
    // refused and the window stays on the first. The focus reaches the date field only after the
    // notice, hence the wait below.
    find<QRadioButton>(*window, "Pag3")->click();
    settle(*window);
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("DEVE SER GRAVADO A CAPA DO PEDIDO")});
    EXPECT_EQ(window->telaAtual(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit(*window, "DataPedido")->hasFocus(); }, kPatienceMs));
    closeByImage(*window);
}

TEST_F(OrderWindowTest, ACollectionRequiredByTheManufacturerCanBeTyped)
{
    // Flag 23 of the manufacturer makes the collection mandatory. The quick header then stops in
    // that field, the one value it cannot fill by itself.
    f.setManufacturerFlags(5, OrderFixture::flagsWith({23}));
    auto window = open();
    NoticeCatcher catcher;
    button(*window, "CapaRapida")->click();
    QCoreApplication::processEvents();
    QLineEdit *colecao = edit(*window, "Colecao");
    EXPECT_TRUE(colecao->isVisible());
    EXPECT_TRUE(colecao->hasFocus());
    button(*window, "GraCap")->click();
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("Coleção  NÃO FOI PREENCHIDA ")});
    // A refused save sets ErroCapa and must not use up a number: the manufacturer's counter is
    // still 57.
    EXPECT_EQ(window->ErroCapa, 1);
    EXPECT_EQ(f.manufacturerValue(5, QStringLiteral("PEDSEQ")).toInt(), 57);

    colecao->setText(QStringLiteral("Verão"));
    button(*window, "GraCap")->click();
    // The value is read before the close, because closing takes back a quick header that never got
    // an item.
    EXPECT_EQ(f.orderValue(1, QStringLiteral("COLECAO")).toString(), QStringLiteral("Verão"));
    closeByImage(*window);
}

TEST_F(OrderWindowTest, SwitchesAreStoredAndShownAgain)
{
    f.setManufacturerFlags(5, OrderFixture::flagsWith({}));
    f.addOrder(8, 1, 5);
    {
        // The inner block destroys the first window before the second is made, so what the second
        // one shows can only come from the stored flags.
        auto window = open();
        edit(*window, "Pedido")->setText(QStringLiteral("8"));
        leaveNumber(*window);
        find<QCheckBox>(*window, "CalDes")->click();
        find<QCheckBox>(*window, "SB")->click();
        // The switches are kept as single characters in two flag strings, one for the computer and
        // one for the manufacturer, with S for on. The positions used here count from zero.
        EXPECT_EQ(f.computerFlags().at(29), QLatin1Char('S'));
        EXPECT_EQ(f.manufacturerFlags(5).mid(10, 1) + f.manufacturerFlags(5).mid(33, 1), QStringLiteral("SS"));
        closeByImage(*window);
    }
    auto window = open();
    // CalDes is already on before any order is opened, since it belongs to the computer. SB
    // belongs to the manufacturer and is checked only after order 8 has brought in manufacturer 5.
    // St and SI were not clicked and must have stayed off.
    EXPECT_TRUE(find<QCheckBox>(*window, "CalDes")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(*window, "St")->isChecked());
    edit(*window, "Pedido")->setText(QStringLiteral("8"));
    leaveNumber(*window);
    EXPECT_TRUE(find<QCheckBox>(*window, "SB")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(*window, "SI")->isChecked());
    closeByImage(*window);
}

TEST_F(OrderWindowTest, TheOrderDateRefusesAnImpossibleDate)
{
    auto window = open();
    leaveNumber(*window);
    QLineEdit *date = edit(*window, "DataPedido");
    date->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(date->text(), formatDate(QDate::currentDate())); // a blank field shows today
    // The text has the right form but names no real day: February 2024 ends on the 29th. The check
    // runs on leaving the field and its notice comes later, so the test waits for it.
    date->setText(QStringLiteral("31/02/2024"));
    NoticeCatcher catcher;
    edit(*window, "CodigoVendedor")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return catcher.notices == QStringList{QStringLiteral("Data Inválida")}; }, kPatienceMs))
        << catcher.notices.join(QLatin1Char('|')).toStdString();
    settle(*window);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->text(), QStringLiteral("31/02/2024")); // kept for the user to mend
    // Esc goes back to the number field without the check.
    catcher.notices.clear();
    QTest::keyClick(date, Qt::Key_Escape);
    EXPECT_TRUE(edit(*window, "Pedido")->hasFocus());
    closeByImage(*window);
    // Checked after the close, so it covers both ways out: neither Esc nor the closing window may
    // raise the date notice again.
    EXPECT_TRUE(catcher.notices.isEmpty());
}

TEST_F(OrderWindowTest, AQuickHeaderSavedAtOnceIsStored)
{
    // Saved before the number field's exit has run (the lookup window took the
    // activation away): the header is new and must be inserted, not "updated".
    auto window = open();
    button(*window, "CapaRapida")->click();
    // 999 is the state before the number field's exit has run; in the first test, where events are
    // processed after the click, Cond is already 0. An ASSERT stops here because the rest means
    // nothing once the exit has run. The save then has to insert the header, and Cond becomes 9.
    ASSERT_EQ(window->Cond, 999);
    // The manufacturer's switches take clicks at once.
    find<QCheckBox>(*window, "SI")->click();
    EXPECT_EQ(f.manufacturerFlags(5).mid(34, 1), QStringLiteral("S"));
    button(*window, "GraCapItem")->click();
    EXPECT_EQ(f.orderValue(1, QStringLiteral("PEDSEQREP")).toInt(), 58);
    EXPECT_EQ(window->Cond, 9);
    // Without an item the close would remove the order, and there would be no mark left to check.
    f.addItem(1);
    closeByImage(*window);
    EXPECT_EQ(f.orderValue(1, QStringLiteral("SEL")).toString(), QStringLiteral(" "));
}

// A quick header whose items were never entered does not stay as an empty order: left for
// another order, another quick header or the window's close, its header and its number go
// back; one that got an item stays.
TEST_F(OrderWindowTest, AQuickHeaderLeftWithoutItemsGivesItsNumberBack)
{
    f.addOrder(7, 1, 5);
    auto stored = [this](int pedido) {
        return repquib::testing::scalar(f.dm().DalmorQuib,
                                        QStringLiteral("select count(*) from CAPPED where PEDIDO = %1").arg(pedido))
            .toInt();
    };
    // Expects number 1 on each call, so it also proves that the number of the quick header before
    // it was really given back.
    auto quickHeaderStored = [&](TRepForDet037 &window) {
        button(window, "CapaRapida")->click();
        settle(window);
        button(window, "GraCapItem")->click();
        settle(window);
        EXPECT_EQ(window.telaAtual(), 2);
        EXPECT_EQ(stored(1), 1);
        EXPECT_EQ(f.contPedCount(1), 1);
    };
    auto window = open();
    NoticeCatcher catcher;

    // Left for another order.
    quickHeaderStored(*window);
    enterNumber(*window);
    EXPECT_EQ(stored(1), 1) << "back on the number field the order is still there to go on with";
    edit(*window, "Pedido")->setText(QStringLiteral("7"));
    leaveNumber(*window);
    // The order goes only when another one is actually opened; merely entering the number field
    // kept it. The buyer Ana then comes from order 7, as a quick header would show Márcia.
    EXPECT_EQ(stored(1), 0);
    EXPECT_EQ(f.contPedCount(1), 0);
    EXPECT_EQ(edit(*window, "Comprador")->text(), QStringLiteral("Ana")) << "order 7 opened";

    // Left for another quick header: the number comes back and is taken again.
    enterNumber(*window);
    quickHeaderStored(*window);
    enterNumber(*window);
    button(*window, "CapaRapida")->click();
    settle(*window);
    // The new quick header gets number 1 again, so the number in the field cannot tell the two
    // apart. The missing row can: the old header is deleted and the new one is not saved yet.
    EXPECT_EQ(stored(1), 0);
    EXPECT_EQ(edit(*window, "Pedido")->text(), QStringLiteral("1"));

    // Left by closing the window.
    button(*window, "GraCapItem")->click();
    settle(*window);
    EXPECT_EQ(stored(1), 1);
    closeByImage(*window);
    EXPECT_EQ(stored(1), 0);
    EXPECT_EQ(f.contPedCount(1), 0);
    // Order 7 was opened in this window but not made by its quick header, so the clean-up must
    // leave it alone.
    EXPECT_EQ(stored(7), 1);

    // With an item it stays.
    auto again = open();
    quickHeaderStored(*again);
    f.addItem(1);
    closeByImage(*again);
    EXPECT_EQ(stored(1), 1);
    EXPECT_EQ(f.contPedCount(1), 1);
}

TEST_F(OrderWindowTest, SwipesMoveBetweenTheScreensOfAStoredOrder)
{
    f.addOrder(8, 1, 5);
    auto window = open();
    NoticeCatcher catcher;
    window->ScrollBox1Gesture(true); // no order yet
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("DEVE ESTABELECER O PEDIDO")});
    settle(*window);
    edit(*window, "Pedido")->setText(QStringLiteral("8"));
    leaveNumber(*window);
    const struct {
        bool forward;
        int screen;
    } swipes[] = {{true, 2}, {true, 3}, {true, 3}, {false, 2}, {false, 1}, {false, 1}};
    // From the first screen the swipes go 2, 3, then stay at 3, and back 2, 1, then stay at 1: a
    // swipe past either end changes nothing. The radio button must follow the screen each time.
    for (const auto &swipe : swipes) {
        window->ScrollBox1Gesture(swipe.forward);
        QCoreApplication::processEvents(); // the screen's own steps run before the next swipe
        EXPECT_EQ(window->telaAtual(), swipe.screen);
        EXPECT_TRUE(find<QRadioButton>(*window, QStringLiteral("Pag%1").arg(swipe.screen).toLatin1().constData())
                        ->isChecked());
    }
    // An order changed since its calculation keeps the items screen.
    window->ScrollBox1Gesture(true);
    // 999 marks the order as waiting for its calculation. The swipe back is refused with a notice,
    // and the value is set to 0 afterwards because it would also hold up the close.
    window->SitPed = 999;
    window->ScrollBox1Gesture(false);
    EXPECT_EQ(window->telaAtual(), 2);
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("PEDIDO NÃO FOI CALCULADO"));
    window->SitPed = 0;
    closeByImage(*window);
}
