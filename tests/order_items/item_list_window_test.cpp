// The item list window driven through its widgets: opening on the last item with
// its size names and steps, a step added, the template applied, an item deleted,
// and the close refused while a quantity is zero.
#include "order_items/item_list_model.h"
#include "order_items/item_list_window_040.h"
#include "platform/question_dialog.h"
#include "tests/notice_catcher.h"
#include "tests/order_items/launch_fixture.h"

#include "data/schema.h"
#include "data/table_rows.h"
#include "orders/cascade_discount.h"
#include "tests/patience.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

// Products, sizes and items all carry this manufacturer, and open() gives it to the window as
// CodRep, so that the window and its data agree.
constexpr int kListRep = 61;

// The catalogue rows are made once for the suite, while each test creates its own order, which
// keeps the items and steps of one test out of another. The tests fill widgets and mostly call the
// click handlers directly, then read the models, the window's public fields and the notices
// caught.
class ItemListWindowTest : public LaunchTest {
protected:
    // Google Test calls only this set-up and not the hidden one of the base class, so the base's
    // is called by hand before rows are added.
    static void SetUpTestSuite()
    {
        LaunchTest::SetUpTestSuite();
        // SAIA refers through SEQTAM to the REPTAM row whose SEQ is 1, and BOLSA is given no such
        // reference. That provides one product with sizes and one without.
        product(kListRep, 1, QStringLiteral("SAIA"), 10, {{QStringLiteral("SEQTAM"), 1}});
        product(kListRep, 2, QStringLiteral("BOLSA"), 10);
        size(kListRep, 1, 1, QStringLiteral("P"));
        size(kListRep, 1, 2, QStringLiteral("M"));
        // The row names three sizes, but SAIA itself has only P and M. G is the case of a name the
        // product lacks: its column T3 must have no heading and refuse editing.
        insertRow(dm().QTransf, schemaTable(QStringLiteral("REPTAM")),
                  {{QStringLiteral("CODIGOREP"), kListRep}, {QStringLiteral("SEQ"), 1}, {QStringLiteral("T1"), QStringLiteral("P")},
                   {QStringLiteral("T2"), QStringLiteral("M")}, {QStringLiteral("T3"), QStringLiteral("G")}});
    }
    // The handler set by a test may hold references to that test's local variables. Clearing it in
    // the destructor also covers a test that an ASSERT ended early.
    ~ItemListWindowTest() override { setQuestionHandler({}); }

    // Stores an item with quantity 1 and a typed price of 100 unless the caller says otherwise.
    static void item(int pedido, int n, int seqUsuario, const QString &code, const QVariantMap &more = {})
    {
        QVariantMap values{{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), kListRep},
                           {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQUSUARIO"), seqUsuario},
                           {QStringLiteral("COR"), QStringLiteral(".")}, {QStringLiteral("SEQ"), n},
                           {QStringLiteral("ITEM"), n}, {QStringLiteral("PRODUTO"), code},
                           {QStringLiteral("QTDTOTAL"), 1}, {QStringLiteral("VALORDIGITADO"), 100.0},
                           {QStringLiteral("COMPLEMENTO"), QStringLiteral(".")}};
        // QVariantMap::insert replaces the value of a key that is already there, so entries in
        // more win over the defaults: passing QTDTOTAL 0 gives an item with quantity zero.
        for (auto it = more.begin(); it != more.end(); ++it)
            values.insert(it.key(), it.value());
        insertItem(values);
        // As the item screen saved it: the order window calculates the order once the list
        // is closed, after the test's end.
        leftForItsCalculation(pedido);
    }

    // Pedido and CodRep are set before show(), so that they are in place for whatever the window
    // does when it appears. The caller owns the window.
    std::unique_ptr<TRepForDet040> open(int pedido)
    {
        auto window = std::make_unique<TRepForDet040>(dm());
        window->Pedido = pedido;
        window->CodRep = kListRep;
        window->show();
        window->activateWindow();
        // EXPECT and not ASSERT, because the fatal form can only be used in a function that
        // returns void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        return window;
    }
    // Looks the column up by field name, so the tests do not depend on the order of the columns.
    static QString header(TRepForDet040 &window, const char *field)
    {
        return window.listModel()->headerData(ItemListModel::columnOf(QString::fromLatin1(field)), Qt::Horizontal).toString();
    }
};

// The item opened on is the second, whose stored quantity of 1 must give way to the sum of its
// sizes, 2 + 3 = 5. The first item has neither sizes nor steps, so moving to it shows whether
// headings and steps follow the current row.
TEST_F(ItemListWindowTest, OpensOnTheLastItemWithItsSizesAndSteps)
{
    const int pedido = newOrder(kListRep);
    item(pedido, 1, 2, QStringLiteral("BOLSA"));
    item(pedido, 2, 1, QStringLiteral("SAIA"), {{QStringLiteral("T1"), 2}, {QStringLiteral("T2"), 3}});
    insertPerMul(pedido, 2, QStringLiteral("SAIA"), QStringLiteral("*"), 1, 7.5);
    NoticeCatcher notices;
    auto window = open(pedido);

    EXPECT_EQ(window->ItemSalva, 2);
    EXPECT_EQ(window->DBGrid1()->currentIndex().row(), 1);
    EXPECT_EQ(header(*window, "T1"), QStringLiteral("P"));
    EXPECT_EQ(header(*window, "T2"), QStringLiteral("M"));
    EXPECT_EQ(header(*window, "T3"), QString());
    EXPECT_EQ(header(*window, "VALORDIGITADO"), QStringLiteral("Vl.Digit."));
    const QModelIndex t3 = window->listModel()->index(1, ItemListModel::columnOf(QStringLiteral("T3")));
    EXPECT_FALSE(window->listModel()->flags(t3) & Qt::ItemIsEditable);
    // The sizes were summed into the quantity.
    EXPECT_EQ(window->listModel()->data(window->listModel()->index(1, ItemListModel::columnOf(QStringLiteral("QTDTOTAL")))),
              QStringLiteral("5"));
    EXPECT_EQ(window->listModel()->data(window->listModel()->index(1, ItemListModel::columnOf(QStringLiteral("VALORDIGITADO")))),
              QStringLiteral("100,00"));
    ASSERT_EQ(window->DBGrid7()->model()->rowCount(), 1);
    EXPECT_EQ(window->DBGrid7()->model()->index(0, 1).data().toString(), QStringLiteral("7,500"));

    // A step typed for the current item is stored and the list recalculated.
    window->PerMul()->setText(QStringLiteral("10"));
    // The new step is taken off what the stored one leaves: 100 less 7,5% is 92,50, and less 10%
    // is 83,25.
    window->Button1Click();
    EXPECT_EQ(window->DBGrid7()->model()->rowCount(), 2);
    EXPECT_EQ(window->listModel()->data(window->listModel()->index(1, ItemListModel::columnOf(QStringLiteral("PRECOUNITARIO")))),
              QStringLiteral("83,25"));
    // Both items have a quantity, 1 and 5, so the recalculation has nothing to report.
    EXPECT_TRUE(notices.notices.isEmpty());

    // Moving to the first item shows its own (empty) steps and its product's sizes.
    window->DBGrid1()->setCurrentIndex(window->listModel()->index(0, 2));
    // Changing the current row is enough to update ItemSalva, the steps and the headings; no
    // handler is called here.
    EXPECT_EQ(window->ItemSalva, 1);
    EXPECT_EQ(window->DBGrid7()->model()->rowCount(), 0);
    EXPECT_EQ(header(*window, "T1"), QString());

    window->FechaTela();
}

TEST_F(ItemListWindowTest, TemplateAppliedToEveryItemAndEmptiedOnClose)
{
    const int pedido = newOrder(kListRep);
    item(pedido, 1, 2, QStringLiteral("BOLSA"));
    item(pedido, 2, 1, QStringLiteral("SAIA"));
    NoticeCatcher notices;
    auto window = open(pedido);
    window->footerButton(QStringLiteral("Cadastro"))->click();
    EXPECT_TRUE(window->TelaPerMul()->isVisible());
    EXPECT_EQ(window->TipDes, 1);
    window->PerMulTem()->setText(QStringLiteral("abc"));
    window->Button25Click();
    // Comparing the whole list shows that opening the window and the template caused no notice of
    // their own.
    EXPECT_EQ(notices.notices, QStringList{QStringLiteral("Percentual inocorreto")});
    for (const char *percent : {"10", "5"}) {
        window->PerMulTem()->setText(QString::fromLatin1(percent));
        window->Button25Click();
    }
    // Only 10 and 5 became rows; the refused text left nothing behind.
    EXPECT_EQ(window->DBGrid9()->model()->rowCount(), 2);
    window->SpeedButton7Click();
    // Two template steps for each of two items make four rows.
    EXPECT_EQ(rows(QStringLiteral("ITEM"), QStringLiteral("PERMUL"), pedido, QStringLiteral("ITEM")).size(), 4u);
    window->SpeedButton8Click();
    EXPECT_FALSE(window->TelaPerMul()->isVisible());

    window->Image1Click();
    // The close may finish only when events are processed, so the test waits, up to kPatienceMs,
    // before it reads the template.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kPatienceMs));
    EXPECT_TRUE(CascadeDiscounts(dm(), pedido).templateRows().empty());
}

// BOLSA has no sizes, so no sum replaces its zero quantity. The window opens on the last item,
// which makes SAIA the one deleted and leaves the zero item behind for the refused close.
TEST_F(ItemListWindowTest, DeletesAnItemOnlyOnYesAndHoldsTheCloseWhileAQuantityIsZero)
{
    const int pedido = newOrder(kListRep);
    item(pedido, 1, 2, QStringLiteral("BOLSA"), {{QStringLiteral("QTDTOTAL"), 0}});
    item(pedido, 2, 1, QStringLiteral("SAIA"), {{QStringLiteral("T1"), 1}});
    NoticeCatcher notices;
    auto window = open(pedido);

    Answer answer = Answer::No;
    // The lambda holds answer by reference, so assigning to it changes the reply without setting
    // the handler again.
    setQuestionHandler([&](const QString &, bool) { return answer; });
    window->SpeedButton5Click();
    EXPECT_EQ(window->listModel()->rowCount(), 2);
    answer = Answer::Yes;
    window->SpeedButton5Click();
    EXPECT_EQ(window->listModel()->rowCount(), 1);
    EXPECT_TRUE(notices.notices.contains(QStringLiteral("Item eliminado!!!!!")));

    // The recalculation after a step finds item 1 at zero: closing is refused.
    window->PerMul()->setText(QStringLiteral("5"));
    window->Button1Click();
    // The recalculation sets this field, and the close is refused while it is 1.
    EXPECT_EQ(window->ErroQtd, 1);
    EXPECT_TRUE(notices.notices.contains(
        QStringLiteral("A QUANTIDADE DO ITEM 1 ESTÁ ZERADA - POR FAVOR CORRIJA ISTO!!!!")));
    window->Image1Click();
    // Pending events run first, so that a close still under way would show in the check below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(notices.notices.contains(QStringLiteral("ALGUM ITEM ESTÁ COM QUANTIDADE ZERADA - CORRIJA POR FAVOR!!")));

    // Correcting the quantity in the list and recalculating lets it close.
    const QModelIndex quantity = window->listModel()->index(0, ItemListModel::columnOf(QStringLiteral("QTDTOTAL")));
    EXPECT_TRUE(window->listModel()->setData(quantity, QStringLiteral("4")));
    // The corrected quantity is followed by a recalculation, and the close is tried again only
    // once ErroQtd is back to 0.
    window->RecalculaItens();
    EXPECT_EQ(window->ErroQtd, 0);
    window->Image1Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kPatienceMs));
}

} // namespace
} // namespace repquib::testing
