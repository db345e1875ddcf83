// The quick lists of the order window driven through its widgets: F2 opens the list
// beside the field, Enter takes the row back into it, Esc follows each list's rule;
// the manufacturer's order number is checked on leaving it.
#include "orders/order_window_037.h"
#include "tests/notice_catcher.h"
#include "tests/orders/header_rows.h"
#include "tests/orders/order_fixture.h"
#include "tests/reports/stand_in_lookup.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Opens an order window for client 1, starts a header through CapaRapida and leaves each test
// there with nothing stored yet. The lists share one panel, TelaCon, with its grid GridCon: pick
// focuses a field, opens the panel with F2 and sends the closing key to the grid, after which the
// test reads the field. Two salespeople and one payment condition are the rows on offer. The
// window is declared last and so destroyed first, while the database and the lookup it uses still
// exist.
class OrderWindowPickTest : public ::testing::Test {
protected:
    OrderWindowPickTest()
    {
        f.addClient(1, QStringLiteral("Loja Azul"), 0, 2);
        // The codes run against the alphabet, Rui 2 and Ana 3, so a list sorted by code would put
        // the other person first.
        f.addSalesPerson(2, QStringLiteral("Rui"));
        f.addSalesPerson(3, QStringLiteral("Ana"));
        f.addManufacturer(5, QStringLiteral("Calçados Sul"), 57);
        // Chosen before the window is made, so that the lookup has its answer ready whenever the
        // window asks for a manufacturer.
        manufacturerLookup.pick(5);
        execute(f.dm().DalmorQuibTransFB, QStringLiteral("insert into CONPGT (REP, CODIGO, DESCRICAO) values (5, 1, '30/60/90')"));
        window = std::make_unique<TRepForDet037>(f.dm());
        window->CodCli = 1;
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->findChild<QPushButton *>(QStringLiteral("CapaRapida"))->click();
        // Lets the work queued by the click finish before a test touches the fields.
        QCoreApplication::processEvents();
    }

    QLineEdit *edit(const char *name) { return window->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    QWidget *list() { return window->findChild<QWidget *>(QStringLiteral("TelaCon")); }

    // F2 in the field, then the key given on the list.
    void pick(const char *field, Qt::Key key)
    {
        edit(field)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(edit(field), Qt::Key_F2);
        ASSERT_TRUE(list()->isVisible());
        // The key goes to the grid, not to the field. With no move beforehand, Return takes the
        // row the list opens on.
        QTest::keyClick(list()->findChild<QTableWidget *>(QStringLiteral("GridCon")), key);
        EXPECT_FALSE(list()->isVisible());
    }

    OrderFixture f;
    StandInLookup manufacturerLookup{23, f.dm().QRep};
    std::unique_ptr<TRepForDet037> window;
};

} // namespace

TEST_F(OrderWindowPickTest, F2ListsFillTheirFields)
{
    NoticeCatcher catcher;
    pick("CondicaoPagamento", Qt::Key_Return);
    EXPECT_EQ(edit("CondicaoPagamento")->text(), QStringLiteral("30/60/90"));
    // After the choice the focus must be back in the field, so that the user can type on from
    // there.
    EXPECT_TRUE(edit("CondicaoPagamento")->hasFocus());

    pick("CodigoVendedor", Qt::Key_Return);  // by name: Ana first
    EXPECT_EQ(edit("CodigoVendedor")->text(), QStringLiteral("3"));

    // A text found in no list row shows that Esc neither took a row nor emptied the field.
    edit("CondicaoPagamento")->setText(QStringLiteral("kept"));
    pick("CondicaoPagamento", Qt::Key_Escape);
    EXPECT_EQ(edit("CondicaoPagamento")->text(), QStringLiteral("kept"));

    // Filled first, as an empty field could not show that Esc clears it.
    edit("Frete")->setText(QStringLiteral("CIF"));
    window->MostraTela3();
    QCoreApplication::processEvents();
    pick("Frete", Qt::Key_Escape);  // cancelling the freight list empties the field
    EXPECT_EQ(edit("Frete")->text(), QString());
    // The final screen asked for before the header was saved sends the user back to the header.
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("DEVE SER GRAVADO A CAPA DO PEDIDO")});
}

TEST_F(OrderWindowPickTest, AManufacturersOrderNumberOnAnotherOrderIsRefused)
{
    f.addOrder(90, 1, 5);
    execute(f.dm().DalmorQuib, QStringLiteral("update CAPPED set PEDIDOREP = 'A-1' where PEDIDO = 90"));
    NoticeCatcher catcher;
    edit("PedidoRep")->setFocus(Qt::OtherFocusReason);
    edit("PedidoRep")->setText(QStringLiteral("A-1"));
    // The number is checked when its field loses the focus, so setting the text alone brings no
    // notice.
    edit("CondicaoPagamento")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(catcher.notices.contains(QStringLiteral("Nr.Pedido da Representada ja existente")))
        << catcher.notices.join(QLatin1Char('|')).toStdString();
}

TEST_F(OrderWindowPickTest, TheCommissionSplitIsEditedInItsPanelAndStoredOnLeaving)
{
    NoticeCatcher catcher;
    auto *split = window->findChild<QPushButton *>(QStringLiteral("RateioComissao"));
    split->click();  // the header is not stored yet
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("NÃO HÁ PEDIDO PARA VISUALIZAR!!!!")});
    QWidget *panel = window->findChild<QWidget *>(QStringLiteral("TelRatCom"));
    EXPECT_FALSE(panel->isVisible());

    // Stores the header. The order number is read only after this, and the split can be opened
    // from then on.
    window->findChild<QPushButton *>(QStringLiteral("GraCap"))->click();
    QCoreApplication::processEvents();
    const int pedido = edit("Pedido")->text().toInt();
    window->MostraTela3();
    QCoreApplication::processEvents();
    split->click();
    ASSERT_TRUE(panel->isVisible());
    auto *grid = panel->findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
    // One row for each salesperson, sorted by name, although no split has been stored. Missing
    // shares show as 0,000.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("3 - Ana"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("0,000"));
    grid->item(0, 1)->setText(QStringLiteral("2,5"));
    grid->item(1, 1)->setText(QString());  // emptied: stays without a row
    panel->findChild<QPushButton *>(QStringLiteral("SpeedButton35"))->click();
    EXPECT_FALSE(panel->isVisible());
    // Only Ana's 2,5 makes a row: the emptied share of Rui must not be stored as a zero.
    EXPECT_EQ(scalarOf(f.dm().DalmorQuib, QStringLiteral("select count(*) from RATCOM where PEDIDO = ?"), {pedido}).toInt(), 1);

    split->click();  // reloaded from the database
    // Typed as 2,5 and shown with three decimals, which tells the reloaded value from the text
    // left in the grid.
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("2,500"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("0,000"));
}
