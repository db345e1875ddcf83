// The order query window driven through its widgets: the first search, marks, the
// cancellation panel and the hand-back to either opener.
#include "data/dmtab.h"
#include "order_query/order_query_window_003.h"
#include "order_query/page_switch.h"
#include "tests/notice_catcher.h"
#include "tests/order_query/order_query_fixture.h"
#include "ui/template/period_panel.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace repquib::testing {

namespace {

// Reads the rows by position, so an expected list checks the sequence of the orders as well as
// which were found.
QList<int> listed(TRepForDet003 &window)
{
    QList<int> out;
    for (int i = 0; i < window.TCapPed().quantidade(); ++i)
        out << window.TCapPed().linha(i).PEDIDO;
    return out;
}

} // namespace

class OrderQueryWindow : public OrderQueryFixture {
protected:
    // Pelo001 and the client filter have to be set before this call, because the first search runs
    // within it and must already use them.
    void open(TRepForDet003 &window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.JaFez == 1; }));
    }
};

TEST_F(OrderQueryWindow, FromTheMainWindowItListsTheClientsOrdersAndHandsOneBack)
{
    TRepForDet003 window(dm());
    window.Pelo001 = 1;
    window.filtraCliente(152, QStringLiteral("Loja Bela Vista Ltda"));
    open(window);
    // 1250 and 1300 are not of client 152, and 1400 is, but its date lies 40 days back.
    EXPECT_EQ(listed(window), QList<int>({1200, 1234})) << "the client's orders of the last 20 days";
    EXPECT_EQ(window.Paginas->pagina(), 1) << "the first search stays on page 1";
    EXPECT_EQ(window.pedidoAtual(), 1234);
    EXPECT_EQ(window.Executa->text(), QStringLiteral("Executa Pesquisa"));
    EXPECT_EQ(window.Periodo->rotulo(1)->text(), QStringLiteral("Data inicial (data do pedido)"));
    EXPECT_EQ(window.Periodo->rotulo(2)->text(), QStringLiteral("Data final (data do pedido)"));

    window.Executa->click();
    EXPECT_EQ(window.Paginas->pagina(), 2) << "a search shows the list";

    // The search leaves the cursor on the last row, 1234. Moving to the first one shows that the
    // hand-back takes the current row.
    window.TCapPed().primeira();
    window.SElParPed->click();
    // With Pelo001 at 1 the number is returned in PedTra and PedOk stays 0. For the order window
    // it is the other way round, and QCapPed holds the order.
    EXPECT_EQ(window.PedTra, 1200);
    EXPECT_EQ(window.PedOk, 0);
    EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }));
}

TEST_F(OrderQueryWindow, FromTheMainWindowAnEmptyListKeepsTheWindowOpen)
{
    NoticeCatcher catcher;
    TRepForDet003 window(dm());
    window.Pelo001 = 1;
    // No client of the fixture has the code 999, so the first search finds nothing.
    window.filtraCliente(999, QStringLiteral("Ninguém"));
    open(window);
    ASSERT_TRUE(window.TCapPed().vazia());
    window.SElParPed->click();
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("PEDIDO NÃO SELECIONADO!!")});
    // PedTra stays 0, which tells the opener that no order was chosen.
    EXPECT_EQ(window.PedTra, 0);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(OrderQueryWindow, FromTheOrderWindowTheOrderIsHandedBackOnQCapPed)
{
    TRepForDet003 window(dm());
    open(window);
    EXPECT_EQ(listed(window), QList<int>({1200, 1234, 1250, 1300})) << "every client";
    // irPara counts from 0, so this is the second row, order 1234.
    window.TCapPed().irPara(1);
    window.SElParPed->click();
    EXPECT_EQ(window.PedOk, 1);
    EXPECT_EQ(window.PedTra, 0);
    EXPECT_EQ(dm().QCapPed.asInteger(QStringLiteral("PEDIDO")), 1234);
    EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }));
}

TEST_F(OrderQueryWindow, CancelledOrdersRefuseTheMarkAndShowWhoCancelled)
{
    NoticeCatcher catcher;
    TRepForDet003 window(dm());
    open(window);
    // The cancelled order 1300 has the highest number in the period, which puts it on the last
    // row.
    window.TCapPed().ultima();
    ASSERT_EQ(window.pedidoAtual(), 1300);
    window.DBGrid1DblClick();
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("NÃO PODE SER SELECIONADO - PEDIDO CANCELADO!!")});
    EXPECT_EQ(window.TCapPed().linhaAtual()->SEL, QStringLiteral("C"));

    window.SpeedButton1->click();
    EXPECT_TRUE(window.TelCan->isVisible());
    // The order has CANCELADO 6 and the checked button is 2; further down, 4 gives button 0. In
    // both cases the id is the stored value less 4.
    EXPECT_EQ(window.QUEM->checkedId(), 2) << "A Representada";
    EXPECT_EQ(window.QUEM->checkedButton()->text(), QStringLiteral("A Representada"));
    EXPECT_EQ(window.CanObs->text(), QStringLiteral("Fora de estoque"));
    QTest::keyClick(window.CanObs, Qt::Key_Escape);
    EXPECT_FALSE(window.TelCan->isVisible());

    // An order that is not cancelled shows nothing; a cancelled one without a reason an empty one.
    window.TCapPed().irPara(1);
    window.SpeedButton1->click();
    // QButtonGroup returns -1 when no button is checked. The panel showed button 2 and a reason
    // just before, so both have to be cleared for this order.
    EXPECT_EQ(window.QUEM->checkedId(), -1);
    EXPECT_EQ(window.CanObs->text(), QString());
    // No search follows this change, so the row in the list is older than the database. The panel
    // has to read CANCELADO and MOTIVO afresh at the click to show the new values.
    execute(QStringLiteral("CAPPED"), QStringLiteral("update CAPPED set MOTIVO = null, CANCELADO = 4 where PEDIDO = 1300"));
    window.TCapPed().ultima();
    window.SpeedButton1->click();
    EXPECT_EQ(window.QUEM->checkedId(), 0) << "O Cliente";
    EXPECT_EQ(window.CanObs->text(), QString());

    // Marks: all but the cancelled one; a new search discards them.
    window.SpeedButton4->click();
    // Of the four orders listed, 1300 is cancelled and stays unmarked, which leaves 3.
    EXPECT_EQ(window.TCapPed().marcados().size(), 3);
    window.Executa->click();
    EXPECT_TRUE(window.TCapPed().marcados().isEmpty());
}

} // namespace repquib::testing
