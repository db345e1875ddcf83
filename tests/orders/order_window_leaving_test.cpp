// Leaving an order in the order window, driven through its widgets: an order with
// changes not calculated is kept on every way out, the client history must be closed
// first, a window freed without closing frees its order, an order whose client is gone
// opens for a new client or its deletion, a new number is given its manufacturer on the
// header, and failures of the switches and of the Nr Bloco check are shown.
#include "orders/header_check.h"
#include "orders/order_window_037.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "tests/notice_catcher.h"
#include "tests/orders/order_fixture.h"
#include "tests/patience.h"
#include "tests/reports/stand_in_lookup.h"
#include "tests/window_driver.h"
#include "ui/template/window_catalog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::NoticeCatcher;
using repquib::testing::OrderFixture;
using repquib::testing::StandInLookup;

namespace {

const QString kNaoCalculado = QStringLiteral("PEDIDO NÃO FOI CALCULADO");

class OrderWindowLeavingTest : public ::testing::Test, protected repquib::testing::WindowDriver {
protected:
    OrderWindowLeavingTest()
    {
        f.addClient(1, QStringLiteral("Loja Azul"), 0, 2);
        f.addClient(3, QStringLiteral("Loja Verde"), 0, 2);
        f.addSalesPerson(2, QStringLiteral("Rui"));
        f.addManufacturer(5, QStringLiteral("Calçados Sul"), 57);
        f.setManufacturerFlags(5, OrderFixture::flagsWith({}));
        f.addOrder(8, 1, 5);
        manufacturerLookup.pick(5);
        clientLookup.pick(3);
        registerWindow(3, WindowOpener([this](const QVariantMap &) {
                           ++queriesOpened;
                           return QVariantMap();
                       }));
    }
    ~OrderWindowLeavingTest() override
    {
        registerWindow(3, WindowOpener());
        setQuestionHandler({});
        setErrorDialogHandler({});
    }

    std::unique_ptr<TRepForDet037> open()
    {
        auto window = std::make_unique<TRepForDet037>(f.dm());
        window->CodCli = 1;
        window->setTitleLine(QStringLiteral("Pedido: Loja Azul"));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }
    // Opens a stored order the way a user does: its number typed and the field left.
    std::unique_ptr<TRepForDet037> openOrder(int pedido)
    {
        auto window = open();
        edit(*window, "Pedido")->setText(QString::number(pedido));
        leaveNumber(*window);
        return window;
    }
    static void leaveNumber(TRepForDet037 &window)
    {
        edit(window, "CodigoVendedor")->setFocus(Qt::TabFocusReason);
        settle(window);
    }
    static void enterNumber(TRepForDet037 &window)
    {
        edit(window, "Pedido")->setFocus(Qt::TabFocusReason);
        settle(window);
    }
    static void closeWindow(TRepForDet037 &window)
    {
        window.SitPed = 0;
        window.Image1Click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, kPatienceMs));
    }
    // Runs DDL on a connection, committed.
    static void ddl(FbConnection &connection, const QString &sql)
    {
        connection.open();
        QSqlDatabase db = connection.sqlDatabase();
        db.transaction();
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
        ASSERT_TRUE(db.commit());
    }
    QString sel(int pedido) { return f.orderValue(pedido, QStringLiteral("SEL")).toString(); }
    int orders(int pedido)
    {
        return repquib::testing::scalar(f.dm().DalmorQuib,
                                        QStringLiteral("select count(*) from CAPPED where PEDIDO = %1").arg(pedido))
            .toInt();
    }

    OrderFixture f;
    StandInLookup manufacturerLookup{23, f.dm().QRep};
    StandInLookup clientLookup{31, f.dm().QCli, QStringLiteral("select * from CLIENTE")};
    int queriesOpened = 0;
};

} // namespace

TEST_F(OrderWindowLeavingTest, AnOrderNotCalculatedIsKeptOnEveryWayOut)
{
    auto window = openOrder(8);
    TRepForDet037 &w = *window;
    NoticeCatcher catcher;
    w.SitPed = 999;
    enterNumber(w);

    QTest::keyClick(edit(w, "Pedido"), Qt::Key_F2); // "Capa rápida"
    settle(w);
    click(w, "CapaRapida");
    settle(w);
    QTest::keyClick(edit(w, "Pedido"), Qt::Key_F3); // "Últimos ped."
    settle(w);
    click(w, "SpeedButton31");
    settle(w);
    click(w, "TrocaCliente");
    settle(w);
    QTest::keyClick(edit(w, "Pedido"), Qt::Key_Escape);
    settle(w);
    EXPECT_EQ(catcher.notices, QStringList(6, kNaoCalculado));
    EXPECT_EQ(edit(w, "Pedido")->text(), QStringLiteral("8"));
    EXPECT_EQ(queriesOpened, 0) << "no other order is offered";
    EXPECT_EQ(w.CodCli, 1) << "the client stays";
    EXPECT_EQ(f.contPedTotal(), 0) << "no new number is taken";
    EXPECT_TRUE(w.isVisible());
    // Left, the number field opens the order again, still not calculated.
    leaveNumber(w);
    EXPECT_EQ(w.Cond, 1);
    EXPECT_EQ(w.SitPed, 999);
    closeWindow(w);
}

TEST_F(OrderWindowLeavingTest, TheClientHistoryIsClosedBeforeTheWindowMovesOrCloses)
{
    auto window = openOrder(8);
    TRepForDet037 &w = *window;
    NoticeCatcher catcher;
    w.ScrollBox1Gesture(true);
    w.ScrollBox1Gesture(true);
    ASSERT_EQ(w.telaAtual(), 3);
    click(w, "HistoricoCliente");
    settle(w);
    auto *history = find<QWidget>(w, "TelHis");
    ASSERT_TRUE(history->isVisible());

    w.ScrollBox1Gesture(false);
    settle(w);
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("O HISTÓRICO DEVE SER FECHAD0")});
    EXPECT_EQ(w.telaAtual(), 3);
    w.Image1Click();
    settle(w);
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("O HISTÓRICO DEVE SER FECHADO"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(sel(8), QStringLiteral("U")) << "the order is still the window's";
    EXPECT_TRUE(find<QWidget>(w, "DBGrid4")->hasFocus());

    click(*history, "SpeedButton49"); // "Sair"
    settle(w);
    EXPECT_FALSE(history->isVisible());
    closeWindow(w);
    EXPECT_EQ(sel(8), QStringLiteral(" "));
}

// The program ending while the window is open frees the window without closing it: the
// order and the number it holds are let go all the same.
TEST_F(OrderWindowLeavingTest, AWindowFreedWithoutClosingLetsGoOfItsOrderAndNumber)
{
    auto window = openOrder(8);
    ASSERT_EQ(sel(8), QStringLiteral("U"));
    window.reset();
    EXPECT_EQ(sel(8), QStringLiteral(" "));

    window = open();
    leaveNumber(*window); // an empty number field takes a new number
    const int reserved = edit(*window, "Pedido")->text().toInt();
    ASSERT_EQ(f.contPedCount(reserved), 1);
    window.reset();
    EXPECT_EQ(f.contPedCount(reserved), 0);
}

TEST_F(OrderWindowLeavingTest, AnOrderWhoseClientIsGoneOpensForANewClientOrItsDeletion)
{
    f.addOrder(45, 9, 5);
    f.addOrder(46, 9, 5);
    f.removeClientKeepingOrders(9);
    QStringList questions;
    setQuestionHandler([&questions](const QString &text, bool) {
        questions << text;
        return text.contains(QStringLiteral("ABORTA")) ? Answer::No : Answer::Yes;
    });
    auto window = open();
    TRepForDet037 &w = *window;
    NoticeCatcher catcher;
    edit(w, "Pedido")->setText(QStringLiteral("45"));
    leaveNumber(w);
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("CLIENTE NÃO ENCONTRADO - Código: 9")});
    EXPECT_EQ(w.Cond, 1);
    EXPECT_EQ(label(w, "Label12"), QStringLiteral("Pedido: CLIENTE NÃO ENCONTRADO - Código: 9"));
    EXPECT_EQ(label(w, "LR"), QStringLiteral("Calçados Sul"));
    EXPECT_EQ(text(w, "Comprador"), QStringLiteral("Ana"));
    // Its header is not saved without a client...
    catcher.notices.clear();
    click(w, "GraCap");
    settle(w);
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("CLIENTE NÃO ENCONTRADO - Código: 9")});
    EXPECT_EQ(f.orderValue(45, QStringLiteral("CODIGOCLIENTE")).toInt(), 9);
    // ... "TROCAR CLIENTE" gives it one, and then it saves.
    click(w, "TrocaCliente");
    settle(w);
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("TROCA DE CLIENTE EFETIVADA NO PEDIDO"));
    EXPECT_EQ(f.orderValue(45, QStringLiteral("CODIGOCLIENTE")).toInt(), 3);
    EXPECT_EQ(label(w, "Label12"), QStringLiteral("Pedido: Loja Verde"));
    click(w, "GraCap");
    settle(w);
    EXPECT_EQ(f.orderValue(45, QStringLiteral("CODIGOCLIENTE")).toInt(), 3);

    // The other is deleted.
    edit(w, "Pedido")->setText(QStringLiteral("46"));
    leaveNumber(w);
    click(w, "EliminaPedido");
    settle(w);
    EXPECT_EQ(catcher.notices.last(), QStringLiteral("Pedido eliminado!!!!!"));
    EXPECT_EQ(orders(46), 0);
    closeWindow(w);
}

// A number taken in the empty number field is given its manufacturer on the header;
// the header is then saved under that number and no other number is left taken.
TEST_F(OrderWindowLeavingTest, ANewNumberTakesItsManufacturerOnTheHeader)
{
    auto window = open();
    TRepForDet037 &w = *window;
    NoticeCatcher catcher;
    QTest::keyClick(edit(w, "Pedido"), Qt::Key_Return);
    settle(w);
    const int pedido = text(w, "Pedido").toInt();
    ASSERT_NE(pedido, 0);
    auto *choose = find<QToolButton>(w, "SpeedButton3");
    EXPECT_TRUE(choose->isVisible());
    EXPECT_TRUE(choose->isEnabled());
    EXPECT_TRUE(find<QLabel>(w, "LR")->isVisible());
    EXPECT_EQ(label(w, "LR"), QStringLiteral("Reoresentada não estabelecida"));
    // The header typed: the order date (today when entered) and the client's sales person.
    for (const char *field : {"DataPedido", "CodigoVendedor", "Comprador"}) {
        edit(w, field)->setFocus(Qt::TabFocusReason);
        settle(w);
    }
    ASSERT_EQ(text(w, "CodigoVendedor"), QStringLiteral("2"));

    click(w, "GraCap");
    settle(w);
    EXPECT_EQ(catcher.notices, QStringList{kNoManufacturerMessage});
    EXPECT_TRUE(choose->hasFocus()) << "the way the message names";
    EXPECT_EQ(orders(pedido), 0);

    choose->click();
    settle(w);
    EXPECT_EQ(label(w, "LR"), QStringLiteral("Calçados Sul"));
    click(w, "GraCap");
    settle(w);
    ASSERT_EQ(orders(pedido), 1) << catcher.notices.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f.orderValue(pedido, QStringLiteral("CODIGOFORNECEDOR")).toInt(), 5);
    EXPECT_EQ(f.orderValue(pedido, QStringLiteral("PEDSEQREP")).toInt(), 58);
    EXPECT_FALSE(choose->isEnabled()) << "a stored order keeps its manufacturer";
    EXPECT_EQ(f.contPedTotal(), 1);
    closeWindow(w);
    EXPECT_EQ(f.contPedTotal(), 1) << "the number used keeps its row";
}

TEST_F(OrderWindowLeavingTest, ASwitchThatCannotBeStoredShowsItsStoredState)
{
    for (const char *sql : {"create exception E_FALHA 'falha provocada'",
                            "create trigger PARRAMETRO_FALHA for PARRAMETRO before update as begin "
                            "exception E_FALHA; end"})
        ddl(f.dm().DalmorLocalFB, QString::fromLatin1(sql));
    for (const char *sql : {"create exception E_FALHA 'falha provocada'",
                            "create trigger PAREMP_FALHA for PAREMP before update as begin exception E_FALHA; end"})
        ddl(f.dm().DalmorQuibTransFB, QString::fromLatin1(sql));
    QStringList errors;
    setErrorDialogHandler([&errors](const QString &text) { errors << text; });
    auto window = openOrder(8);
    TRepForDet037 &w = *window;
    for (const char *name : {"CalDes", "SB"}) {
        SCOPED_TRACE(name);
        auto *box = find<QCheckBox>(w, name);
        ASSERT_FALSE(box->isChecked());
        box->click();
        settle(w);
        EXPECT_FALSE(box->isChecked()) << "not stored: unchecked as it stands";
    }
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("falha provocada"))) << errors.first().toStdString();
    EXPECT_EQ(f.computerFlags().at(29), QLatin1Char('N'));
    closeWindow(w);
}

TEST_F(OrderWindowLeavingTest, TheNrBlocoCheckShowsADatabaseError)
{
    QStringList errors;
    setErrorDialogHandler([&errors](const QString &text) { errors << text; });
    auto window = open();
    TRepForDet037 &w = *window;
    leaveNumber(w); // a new number: the Nr Bloco typed is checked as it is left
    QLineEdit *pedidoRep = edit(w, "PedidoRep");
    pedidoRep->setFocus(Qt::TabFocusReason);
    settle(w);
    pedidoRep->setText(QStringLiteral("12"));
    // The orders' database goes away while the field is left.
    FbConnection &orders = f.dm().DalmorQuib;
    const QString file = orders.database();
    orders.setDatabase(file + QStringLiteral(".sumiu"));
    edit(w, "OrdCom")->setFocus(Qt::TabFocusReason);
    orders.setDatabase(file);
    settle(w);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral(".sumiu"))) << errors.first().toStdString();
    EXPECT_EQ(pedidoRep->text(), QStringLiteral("12"));
    closeWindow(w);
}
