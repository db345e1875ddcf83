// The order cycle list, the order settlement dialog and the client-debit settlement
// driven through their widgets on real databases.
#include "app/window_registrations.h"
#include "finance/debit_settlement.h"
#include "finance/debit_settlement_window_079.h"
#include "finance/instalment_grid.h"
#include "main_window/maintenance_menu_020.h"
#include "finance/order_cycle_list_082.h"
#include "finance/settlement_dialog_083.h"
#include "platform/question_dialog.h"
#include "platform/report/prepared_report.h"
#include "tests/finance/finance_fixture.h"
#include "tests/finance/realistic_posting.h"
#include "tests/notice_catcher.h"
#include "tests/window_driver.h"
#include "ui/template/period_panel.h"
#include "ui/template/selection_filter.h"
#include "ui/template/window_catalog.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTimer>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace repquib::testing {

namespace {

// Saves what the window shows when REPQUIB_SCREENSHOTS names a folder.
void screenshot(QWidget &window, const char *name)
{
    // An unset variable reads as empty and nothing is saved. The result of save() is ignored, so a
    // folder that does not exist fails no test.
    const QString folder = qEnvironmentVariable("REPQUIB_SCREENSHOTS");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// Column 0 holds the order number. The list is sorted, so the tests compare which orders are shown
// and not how the grid orders them.
QList<int> listedOrders(QTableView *grid)
{
    QList<int> orders;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        orders << grid->model()->index(row, 0).data().toInt();
    std::sort(orders.begin(), orders.end());
    return orders;
}

} // namespace

// Fixture for tests that work the windows as a user does, with key presses and clicks, and then
// check both the widgets and the tables. Questions the windows ask are answered by a handler
// instead of a dialog, so no test waits for a person.
class SettlementWindows : public FinanceFixture, public WindowDriver {
protected:
    void SetUp() override
    {
        FinanceFixture::SetUp();
        insert(QStringLiteral("CLIENTE"), {{"CODIGO", 153}, {"NOME", "Casa Nova Modas"}, {"SITUACAO", 0}});
        // Together with the order 1234 these give each pairing of clients 152 and 153 with
        // manufacturers 7 and 8 exactly once, so every filter has something to leave out. The
        // numbers 12, 123 and 1234 begin alike, which lets a test tell an exact search from a
        // search by prefix.
        const struct {
            int pedido;
            int cliente;
            int representada;
            QDate data;
            double valor;
        } orders[] = {{1235, 153, 8, {2024, 3, 5}, 200.0},
                      {12, 152, 8, {2024, 3, 10}, 300.0},
                      {123, 153, 7, {2024, 2, 20}, 400.0}};
        for (const auto &o : orders) {
            insertTypedOrder({{"PEDIDO", o.pedido}, {"CODIGOVENDEDOR", 4}, {"CODIGOCLIENTE", o.cliente},
                             {"CODIGOFORNECEDOR", o.representada}, {"DATAPEDIDO", o.data},
                             {"VALORPEDIDO", o.valor}, {"SALDOPEDIDO", o.valor}, {"LANCADO", 0}});
        }
        // The handler reads answer when the question comes, so a test can change it between two
        // clicks. It holds this, and so has to be removed before the fixture goes away.
        setQuestionHandler([this](const QString &text, bool) {
            questions << text;
            return answer;
        });
    }
    void TearDown() override
    {
        setQuestionHandler({});
        // One test registers an opener that refers to its own local variables; an empty opener
        // replaces it before the next test runs.
        registerWindow(83, WindowOpener());
    }

    // Shows a window and returns when its activation work is done. A failed ASSERT here ends
    // open() but not the test that called it.
    template <typename Window>
    void open(Window &window)
    {
        window.show();
        window.activateWindow(); // the window manager's part, on a display without one
        // Activation runs from the event loop, so the test has to let events through until JaFez
        // is 1; before that the window may not have been filled.
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.JaFez == 1; }));
        settle(window);
    }

    // Fills period and filters, then presses the search button. Dates are typed as dd/mm/yyyy, and
    // 0 for client or manufacturer means no filter on it.
    void search(TRepForDet082 &window, const char *start, const char *end, int client, int manufacturer)
    {
        window.Periodo->DatPedIni()->setText(QString::fromLatin1(start));
        window.Periodo->DatPedFin()->setText(QString::fromLatin1(end));
        window.Filtros->campos().CodCliFil = client;
        window.Filtros->campos().CodRepFil = manufacturer;
        window.Executa->click();
        settle(window);
    }

    // Every question asked since the start of the test, or since the test cleared the list, in
    // order.
    QStringList questions;
    Answer answer = Answer::Yes;
};

TEST_F(SettlementWindows, TheCycleListSearchesByPeriodFiltersAndNumberTypedLive)
{
    TRepForDet082 window(dm());
    open(window);
    EXPECT_EQ(window.TitleLabel->text(), QStringLiteral("Manutenção do ciclo do pedido - 082"));
    EXPECT_EQ(window.Periodo->rotulo(2)->text(), QStringLiteral("Data final (data do pedido)"));

    // Both ends of the period belong to it: 01/03 to 10/03 finds order 12, dated 10/03, and 05/03
    // to 05/03 finds order 1235. A period with its ends swapped finds nothing and is no error.
    // Client and manufacturer narrow the list together: 153 with 7 leaves just 123.
    const struct {
        const char *start;
        const char *end;
        int client;
        int manufacturer;
        QList<int> listed;
    } searches[] = {{"01/03/2024", "10/03/2024", 0, 0, {12, 1234, 1235}},
                    {"05/03/2024", "05/03/2024", 0, 0, {1235}},
                    {"10/03/2024", "01/03/2024", 0, 0, {}},
                    {"01/02/2024", "31/03/2024", 152, 0, {12, 1234}},
                    {"01/02/2024", "31/03/2024", 0, 7, {123, 1234}},
                    {"01/02/2024", "31/03/2024", 153, 7, {123}}};
    for (const auto &s : searches) {
        SCOPED_TRACE(s.start);
        search(window, s.start, s.end, s.client, s.manufacturer);
        EXPECT_EQ(listedOrders(window.DBGrid1), s.listed);
        // An empty list has no current row to check.
        if (!s.listed.isEmpty()) {
            EXPECT_EQ(window.DBGrid1->currentIndex().row(), window.DBGrid1->model()->rowCount() - 1) << "on the last row";
        }
    }

    // The number typed into NumPed, digit by digit, whatever the period.
    search(window, "01/03/2024", "10/03/2024", 0, 0);
    window.NumPed->setFocus();
    // After "1" no order matches, after "12" just order 12, after "123" just order 123. Order 1234
    // does not show up, so the whole number has to match, and order 123 lies outside the period,
    // so the period is not applied.
    const QList<QList<int>> typed = {{}, {12}, {123}};
    for (int i = 0; i < 3; ++i) {
        // '1' + i gives the keys '1', '2' and '3' in turn; the field keeps what was typed before.
        QTest::keyClick(window.NumPed, static_cast<char>('1' + i));
        settle(window);
        EXPECT_EQ(listedOrders(window.DBGrid1), typed.at(i)) << i;
    }
    // Column 2 is the order's value. Found by number it is the bare 400; in the period list the
    // same column is formatted with a decimal comma, as checked below.
    EXPECT_EQ(window.DBGrid1->model()->index(0, 2).data().toString(), QStringLiteral("400")) << "no mask by number";
    EXPECT_EQ(window.NomCli->text(), QStringLiteral("Casa Nova Modas"));
    QTest::keyClick(window.NumPed, 'a');
    EXPECT_EQ(window.NumPed->text(), QStringLiteral("123")) << "only digits";
    // Three backspaces empty the field, and an empty number brings back the search by period.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(window.NumPed, Qt::Key_Backspace);
    settle(window);
    EXPECT_EQ(listedOrders(window.DBGrid1), (QList<int>{12, 1234, 1235})) << "the period list again";
    EXPECT_EQ(window.DBGrid1->model()->index(0, 2).data().toString().contains(QLatin1Char(',')), true);

    // Typed into the grid, it goes on into NumPed.
    window.DBGrid1->setFocus();
    // Both digits have to arrive: if the first key only moved the focus, or the second replaced
    // it, the field would hold a single digit.
    QTest::keyClicks(window.DBGrid1, QStringLiteral("12"));
    settle(window);
    EXPECT_EQ(window.NumPed->text(), QStringLiteral("12"));
    EXPECT_EQ(listedOrders(window.DBGrid1), QList<int>{12});
    screenshot(window, "order_cycle_list_082");
}

// Checks that the names beside the list belong to the current row, whether it was reached by the
// arrow keys or by the mouse.
TEST_F(SettlementWindows, TheNamesFollowTheCurrentRowByKeyAndByClick)
{
    TRepForDet082 window(dm());
    open(window);
    search(window, "01/02/2024", "31/03/2024", 0, 0);
    QAbstractItemModel *model = window.DBGrid1->model();
    ASSERT_EQ(model->rowCount(), 4);
    // The expected name is worked out from the order number in the row, so the test does not
    // depend on how the list is sorted. Orders 1234 and 12 are client 152's, the others client
    // 153's.
    const auto expected = [&model](int row) {
        const int pedido = model->index(row, 0).data().toInt();
        return pedido == 1234 || pedido == 12 ? QStringLiteral("Loja Bela Vista Ltda") : QStringLiteral("Casa Nova Modas");
    };
    const auto manufacturer = [&model](int row) {
        const int pedido = model->index(row, 0).data().toInt();
        return pedido == 1234 || pedido == 123 ? QStringLiteral("Calçados Aurora Ltda") : QStringLiteral("Malhas Serra Ltda");
    };
    // A search leaves the current row on the last one, here index 3 of four.
    EXPECT_EQ(window.NomCli->text(), expected(3));
    window.DBGrid1->setFocus();
    for (int row = 2; row >= 0; --row) {
        QTest::keyClick(window.DBGrid1, Qt::Key_Up);
        settle(window);
        EXPECT_EQ(window.NomCli->text(), expected(row)) << row;
        EXPECT_EQ(window.NomRep->text(), manufacturer(row)) << row;
        // The shared query has to move with the grid, because other code reads the current order
        // from it; recNo counts from 0, as the rows do.
        EXPECT_EQ(dm().QCapPed.recNo(), row);
    }
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
    // table itself. The loop ended on row 0, so a click on row 2 has to change the names.
    const QRect cell = window.DBGrid1->visualRect(model->index(2, 1));
    QTest::mouseClick(window.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    settle(window);
    EXPECT_EQ(window.NomCli->text(), expected(2));
    EXPECT_EQ(window.NomRep->text(), manufacturer(2));
}

// Printing an order goes through the same data module as the list. The test takes down rows,
// position and select text beforehand and expects all of them unchanged after the preview.
TEST_F(SettlementWindows, VerPedidosPreviewsTheCurrentOrderAndLeavesTheListAsItWas)
{
    TRepForDet082 window(dm());
    QStringList previews;
    // Replaces the preview window: the report is dropped and its title noted, so nothing opens
    // that would have to be closed.
    window.opcoesImpressao.preview = [&previews](report::PreparedReport, const QString &title) { previews << title; };
    open(window);
    search(window, "01/03/2024", "10/03/2024", 0, 0);
    ASSERT_EQ(window.DBGrid1->model()->rowCount(), 3);
    // Row 1 of three is neither the first nor the last, so a list that was reloaded and put back
    // on either end would be noticed.
    window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(1, 0));
    settle(window);
    const QList<int> listed = listedOrders(window.DBGrid1);
    const int second = window.DBGrid1->model()->index(1, 0).data().toInt();
    const QStringList sql = dm().QCapPed.sql();
    window.VerPed->click();
    settle(window);
    EXPECT_EQ(previews, QStringList{QStringLiteral("Pedido %1").arg(second)});
    EXPECT_EQ(listedOrders(window.DBGrid1), listed) << "still the three orders";
    EXPECT_EQ(window.DBGrid1->currentIndex().row(), 1);
    EXPECT_EQ(dm().QCapPed.recNo(), 1);
    EXPECT_EQ(dm().QCapPed.value(QStringLiteral("PEDIDO")).toInt(), second);
    // The select text counts too: a later refresh of the list would otherwise run whatever the
    // preview had put there.
    EXPECT_EQ(dm().QCapPed.sql(), sql);
}

TEST_F(SettlementWindows, AcessaDetalhesOpensTheDialogOnTheCurrentOrderAndAnEmptyListOpensNothing)
{
    int opened = 0;
    int pedido = 0;
    // Stands in for the opener of window 83. It notes the call, then loads a real dialog for the
    // order and lets it go again, so the test runs on without a modal loop while the dialog's
    // effect on the shared query is real.
    registerWindow(83, WindowOpener([this, &opened, &pedido](const QVariantMap &inputs) {
                       ++opened;
                       pedido = inputs.value(QStringLiteral("Pedido")).toInt();
                       TRepForDet083 dialog(dm());
                       dialog.Pedido = pedido;
                       dialog.show();
                       // Called directly, because control returns before the event loop could
                       // activate the dialog.
                       dialog.FormActivate();
                       return QVariantMap();
                   }));
    TRepForDet082 window(dm());
    open(window);
    search(window, "01/02/2024", "31/03/2024", 0, 0);
    window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(1, 0));
    const int current = window.DBGrid1->model()->index(1, 0).data().toInt();
    window.AceDet->click();
    settle(window);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(pedido, current);
    // The dialog loaded its single order into the query the list shows, so the four orders found
    // before have become one.
    EXPECT_EQ(listedOrders(window.DBGrid1), QList<int>{current}) << "the list is the dialog's one order";

    window.DBGrid1->setFocus();
    QTest::keyClick(window.DBGrid1, Qt::Key_Return);
    settle(window);
    EXPECT_EQ(opened, 2) << "Enter opens it too";

    // The swapped period empties the list. Button, preview and Enter are then tried in turn, and
    // the count stays at the 2 reached above.
    search(window, "10/03/2024", "01/03/2024", 0, 0);
    window.AceDet->click();
    window.VerPed->click();
    QTest::keyClick(window.DBGrid1, Qt::Key_Return);
    settle(window);
    EXPECT_EQ(opened, 2);
}

// Follows one posted invoice through the dialog: what is shown, the state button, values typed
// into cells, and last the reversal. The steps build on each other, since all of them change the
// order 1234.
TEST_F(SettlementWindows, TheDialogShowsTheOrderSwitchesItsStateAndReversesAnInvoice)
{
    ScriptedAnswers answers;
    // The class name is needed: within its own initialiser the plain name request already means
    // the new variable.
    PostingRequest request = FinanceFixture::request();
    // A part delivery, so that the order is still open afterwards and the dialog has both an
    // invoice and an open state to show.
    request.ValEnt = QStringLiteral("400,00");
    request.ValCom = QStringLiteral("20,00");
    ASSERT_TRUE(post(request, answers).plan.has_value());
    execute(QStringLiteral("update CAPPED set LANCADO = 0 where PEDIDO = 1235"));

    NoticeCatcher catcher;
    TRepForDet083 dialog(dm());
    dialog.Pedido = kOrder;
    open(dialog);
    EXPECT_EQ(dialog.BitBtnStatus->text(), QStringLiteral("ABERTO"));
    EXPECT_EQ(dialog.DBGrid3->model()->rowCount(), 1);
    EXPECT_EQ(dialog.DBGrid2->model()->rowCount(), 1);
    EXPECT_EQ(dialog.DBGrid1->model()->index(0, 1).data().toString(), QStringLiteral("400,00"));
    EXPECT_FALSE(dialog.DelDeb->isEnabled());
    EXPECT_FALSE(dialog.BitBtn1->isEnabled());
    screenshot(dialog, "settlement_dialog_083");

    // The state: open closes, closed and not posted open.
    const struct {
        int from;
        int to;
        const char *shown;
    } switches[] = {{1, 2, "FECHADO"}, {2, 1, "ABERTO"}, {0, 1, "ABERTO"}};
    // Each pass sets the state behind the dialog's back, so the dialog has to load the order again
    // before the click. From 1 the click gives 2, from 2 it gives 1, and from 0 it also gives 1.
    for (const auto &s : switches) {
        execute(QStringLiteral("update CAPPED set LANCADO = %1 where PEDIDO = 1234").arg(s.from));
        dialog.CarregaCicloPedido();
        dialog.BitBtnStatus->click();
        EXPECT_EQ(value(QStringLiteral("select LANCADO from CAPPED where PEDIDO = 1234")).toInt(), s.to) << s.from;
        EXPECT_EQ(dialog.BitBtnStatus->text(), QString::fromLatin1(s.shown));
    }

    // A value its column does not take is refused in the cell.
    QAbstractItemModel *order = dialog.DBGrid1->model();
    // setData returns false for text that is no number and leaves a notice. The next line passes:
    // "1.600,50" is read with the dot as thousands mark and stored at once as 1600.5.
    EXPECT_FALSE(order->setData(order->index(0, 3), QStringLiteral("12x")));
    EXPECT_TRUE(order->setData(order->index(0, 3), QStringLiteral("1.600,50")));
    EXPECT_EQ(value(QStringLiteral("select SALDOPEDIDO from CAPPED where PEDIDO = 1234")).toDouble(), 1600.5);
    QAbstractItemModel *invoices = dialog.DBGrid3->model();
    // The shape is right but February has no 31st, so the date is refused as well.
    EXPECT_FALSE(invoices->setData(invoices->index(0, 4), QStringLiteral("31/02/2024")));
    // One notice for each of the two refused values, none for the accepted one.
    EXPECT_EQ(catcher.notices.size(), 2);

    // The reversal asks; No changes nothing, Yes reverses.
    dialog.DBGrid3->setCurrentIndex(invoices->index(0, 1));
    answer = Answer::No;
    dialog.BitBtn2->click();
    // The list holds exactly this question, which also shows that switching the state and editing
    // cells asked nothing.
    EXPECT_EQ(questions, QStringList{QStringLiteral("Confirma o estorno da nota 5501?")});
    EXPECT_EQ(value(QStringLiteral("select count(*) from NFPED")).toInt(), 1);
    answer = Answer::Yes;
    dialog.BitBtn2->click();
    EXPECT_EQ(value(QStringLiteral("select count(*) from NFPED")).toInt(), 0);
    EXPECT_EQ(dialog.DBGrid3->model()->rowCount(), 0);
    // The 400,00 that the posting added to the delivered value has been taken off again.
    EXPECT_EQ(value(QStringLiteral("select VALORENTREGUE from CAPPED where PEDIDO = 1234")).toDouble(), 0.0);

    // With no invoice, nothing happens.
    questions.clear();
    // The list was cleared just before, so if it is still empty the click stopped before asking.
    dialog.BitBtn2->click();
    EXPECT_TRUE(questions.isEmpty());
}

// Reversing an invoice whose client paid an instalment: the question names what the
// reversal deletes, and only a Yes deletes it.
TEST_F(SettlementWindows, TheReversalQuestionNamesThePaidInstalments)
{
    // With PAGCOM 1 the commission follows the client's payments, so the instalment paid below
    // releases commission that the reversal has to take back. It must be set before the invoice is
    // posted.
    executeMaster(QStringLiteral("update REPRES set PAGCOM = 1 where CODIGO = 7"));
    ScriptedAnswers answers;
    ASSERT_TRUE(post(FinanceFixture::request(), answers).plan.has_value());
    // Instalment numbers run per manufacturer, so the first one is looked up rather than taken to
    // be 1.
    const QVariant seq = value(QStringLiteral("select min(SEQ) from DEBCLI where NRPEDIDO = 1234"));
    DebitSettlement settlement(dm());
    // Planning and writing are separate steps here as well; the test pays just one instalment and
    // leaves the others open.
    const DebitSettlementOutcome paid =
        settlement.plan({7, seq.toInt(), QStringLiteral("20/04/2024"), QStringLiteral("333,33")}, answers);
    ASSERT_TRUE(paid.plan.has_value());
    settlement.write(*paid.plan);

    TRepForDet083 dialog(dm());
    dialog.Pedido = kOrder;
    open(dialog);
    dialog.DBGrid3->setCurrentIndex(dialog.DBGrid3->model()->index(0, 1));
    answer = Answer::No;
    dialog.BitBtn2->click();
    // The question gives the instalment as invoice/number with its amount and payment date. The
    // open instalments are not named, though the reversal deletes them too.
    EXPECT_EQ(questions, QStringList{QStringLiteral("Confirma o estorno da nota 5501?\nParcelas já pagas, que o estorno "
                                                    "apaga com o pagamento e a comissão liberada:\n5501/%1 de 333,33, "
                                                    "paga em 20/04/2024")
                                         .arg(seq.toInt())});
    // After No, both the payment and the invoice are still stored.
    EXPECT_EQ(value(QStringLiteral("select count(*) from DEBCLI where SITUACAO = 1")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from NFPED")).toInt(), 1);
    answer = Answer::Yes;
    dialog.BitBtn2->click();
    // Counts every instalment, paid or open: none may be left.
    EXPECT_EQ(value(QStringLiteral("select count(*) from DEBCLI")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from NFPED")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select COMISSAOPAGAVENDEDOR from CAPPED where PEDIDO = 1234")).toDouble(), 0.0);
}

// Takes one invoice with an open and a paid instalment through the window: the paid one is
// refused, the open one is settled and leaves the list of open ones.
TEST_F(SettlementWindows, TheDebitSettlementListsAnInvoiceAndSettlesAnOpenInstalment)
{
    // Values go by position in DEBCLI. SITUACAO is the sixth: 0 here for an open instalment, 1 in
    // the next insert, which also has a payment date.
    execute(QStringLiteral("insert into DEBCLI values (7, 41, '2024-04-09', 250, 1234, 0, 0, '5501/41', 152, 4, "
                           "'5501', null, 0, 0, ' ')"));
    execute(QStringLiteral("insert into DEBCLI values (7, 42, '2024-05-09', 250, 1234, 1, 0, '5501/42', 152, 4, "
                           "'5501', '2024-05-09', 0, 0, ' ')"));
    NoticeCatcher catcher;
    TRepForDet079 window(dm());
    open(window);
    EXPECT_EQ(window.TitleLabel->text(), QStringLiteral("Baixa Débitos dos clientes - 079"));
    window.Rep->setText(QStringLiteral("7"));
    window.NF->setText(QStringLiteral("5501"));
    // Without this the list could leave out the paid instalment, which the first half of the test
    // needs.
    window.SitTodos->setChecked(true);
    window.BitBtn2->click();
    settle(window);
    ASSERT_EQ(window.DBGrid1->model()->rowCount(), 2);

    // The paid one is refused.
    for (int row = 0; row < 2; ++row) {
        // The row is found by its title in column 3, so the test does not rely on the order of the
        // list.
        if (window.DBGrid1->model()->index(row, 3).data().toString() == QStringLiteral("5501/42")) {
            window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(row, 0));
            window.SelecionaTitulo();
        }
    }
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("TÍTULO JÁ BAIXADO")});
    EXPECT_FALSE(window.Tela3->isVisible());

    // Only number 41 is left now, so Enter below is sure to act on the open instalment.
    window.SitAbertos->setChecked(true);
    window.BitBtn2->click();
    settle(window);
    ASSERT_EQ(window.DBGrid1->model()->rowCount(), 1);
    QTest::keyClick(window.DBGrid1, Qt::Key_Return);
    settle(window);
    ASSERT_TRUE(window.Tela3->isVisible());
    // The panel proposes the due date as payment date and the full value as the amount, so
    // confirming it unchanged settles the whole instalment.
    EXPECT_EQ(window.DatPag->text(), QStringLiteral("09/04/2024"));
    EXPECT_EQ(window.ValEnt->text(), QStringLiteral("250,00"));
    EXPECT_EQ(window.NomVen->text(), QStringLiteral("Rui Campos"));
    screenshot(window, "debit_settlement_079");
    window.BitBtn1->click();
    settle(window);
    EXPECT_FALSE(window.Tela3->isVisible());
    EXPECT_EQ(window.DBGrid1->model()->rowCount(), 0) << "settled, it leaves the open ones";
    EXPECT_EQ(value(QStringLiteral("select SITUACAO from DEBCLI where SEQ = 41")).toInt(), 1);
    // Settling the instalment also wrote a movement for the sales person; there was none before.
    EXPECT_EQ(value(QStringLiteral("select count(*) from COMVEN")).toInt(), 1);
}

TEST_F(SettlementWindows, ManufacturerZeroListsTheInvoiceOfEveryManufacturerAndThePanelOpensWhole)
{
    // Invoice 5501 exists under both manufacturers, and 5502 is there to be left out. The key of
    // DEBCLI is manufacturer and number, so the same invoice number may appear under each.
    execute(QStringLiteral("insert into DEBCLI values (8, 3, '2024-04-09', 120, 1235, 0, 0, '5501/3', 153, 4, "
                           "'5501', null, 0, 0, ' ')"));
    execute(QStringLiteral("insert into DEBCLI values (7, 41, '2024-04-09', 250, 1234, 0, 0, '5501/41', 152, 4, "
                           "'5501', null, 0, 0, ' ')"));
    execute(QStringLiteral("insert into DEBCLI values (7, 42, '2024-05-09', 250, 1234, 0, 0, '5502/42', 152, 4, "
                           "'5502', null, 0, 0, ' ')"));
    TRepForDet079 window(dm());
    open(window);
    // Short enough that the panel, opened at the top of the list, would reach under the footer
    // (as on a 1366x768 screen with the desktop's fonts).
    window.resize(1366, 600);
    settle(window);
    // Unlike listedOrders this does not sort, so the order of the rows is checked as well.
    const auto titles = [&window] {
        QStringList listed;
        for (int row = 0; row < window.DBGrid1->model()->rowCount(); ++row)
            listed << window.DBGrid1->model()->index(row, 3).data().toString();
        return listed;
    };
    window.NF->setText(QStringLiteral("5501"));
    // A 0 stands for all manufacturers and lists both instalments of 5501; 8 leaves just its own.
    for (const auto &[rep, expected] : {std::pair{"0", QStringList{QStringLiteral("5501/41"), QStringLiteral("5501/3")}},
                                        std::pair{"8", QStringList{QStringLiteral("5501/3")}}}) {
        window.Rep->setText(QString::fromLatin1(rep));
        window.BitBtn2->click();
        settle(window);
        EXPECT_EQ(titles(), expected) << "manufacturer " << rep;
    }

    // The settlement panel opens whole inside the work area, its buttons included.
    window.Rep->setText(QStringLiteral("0"));
    window.BitBtn2->click();
    settle(window);
    QTest::keyClick(window.DBGrid1, Qt::Key_Return);
    settle(window);
    ASSERT_TRUE(window.Tela3->isVisible());
    const QWidget *viewport = window.ScrollBox1->viewport();
    for (const QPushButton *button : {window.BitBtn1, window.BitBtn3}) {
        // A button's own geometry is relative to its parent, so its corner is mapped into the
        // scroll area before the comparison.
        const QRect shown(button->mapTo(viewport, QPoint(0, 0)), button->size());
        // contains() needs the whole rectangle inside, so a button cut off by one pixel fails.
        EXPECT_TRUE(viewport->rect().contains(shown)) << button->text().toStdString();
    }
    screenshot(window, "debit_settlement_079_all");
}

TEST_F(SettlementWindows, TheDebitSettlementsKeyboardLiftsThePanelsAndSwipesPageTheInstalments)
{
    // Forty rows leave room for two swipes of 16 without reaching the end.
    for (int seq = 1; seq <= 40; ++seq)
        insert(QStringLiteral("DEBCLI"), {{"REPRESENTADA", 7}, {"SEQ", seq}, {"DATAVENCIMENTO", QDate(2024, 4, 9)},
                                          {"VALOR", 10.0}, {"NRPEDIDO", 1234}, {"SITUACAO", 0},
                                          {"TITULO", QStringLiteral("6601/%1").arg(seq)}, {"NF", "6601"},
                                          {"CODCLI", 152}});
    TRepForDet079 window(dm());
    open(window);
    window.Rep->setText(QStringLiteral("7"));
    window.NF->setText(QStringLiteral("6601"));
    window.BitBtn2->click();
    settle(window);
    ASSERT_EQ(window.DBGrid1->model()->rowCount(), 40);

    // A swipe up goes 16 instalments forward, a swipe down 31 back (never before the first).
    dm().QDebCli.first();
    // The position goes 0, 16, 32, then back 31 to 1. The last swipe would reach -30 and stops at
    // 0.
    window.RolaGrade(true);
    EXPECT_EQ(dm().QDebCli.recNo(), 16);
    // The grid's current row has to follow the query, as Enter settles the row the user sees.
    EXPECT_EQ(window.DBGrid1->currentIndex().row(), 16);
    window.RolaGrade(true);
    window.RolaGrade(false);
    EXPECT_EQ(dm().QDebCli.recNo(), 1);
    window.RolaGrade(false);
    EXPECT_EQ(dm().QDebCli.recNo(), 0);

    // A double click on the invoice field docks the keyboard below, 150 pixels taller than
    // the saved bar, and both panels rise by 50; hiding it puts everything back.
    const int tela2 = window.Tela2->y();
    QTest::mouseDClick(window.NF, Qt::LeftButton);
    settle(window);
    // The sizes below mean something only while the keyboard is docked, so the test stops here if
    // it is not.
    ASSERT_EQ(window.TecOri, 1);
    EXPECT_EQ(window.TelaTop->height(), window.TelaTopHeightSalva + 150);
    EXPECT_TRUE(window.TelaRodaPe->isHidden());
    // The rise of Tela1 is read from the layout of its parent, that of Tela2 from its own position
    // compared with the one noted before.
    EXPECT_EQ(window.Tela1->parentWidget()->layout()->geometry().y(), -50);
    EXPECT_EQ(window.Tela2->y(), tela2 - 50);
    screenshot(window, "debit_settlement_079_keyboard");
    // A click beside the field is what hides the keyboard.
    QTest::mouseClick(window.Tela2, Qt::LeftButton);
    settle(window);
    EXPECT_EQ(window.TecOri, 0);
    EXPECT_EQ(window.TelaTop->height(), window.TelaTopHeightSalva);
    EXPECT_EQ(window.Tela1->parentWidget()->layout()->geometry().y(), 0);
    EXPECT_EQ(window.Tela2->y(), tela2);
}

// Goes through the registered windows from menu to title, so a wrong number in the menu or in the
// registration is noticed.
TEST_F(SettlementWindows, TheMaintenanceMenuOpensTheCycleListAndTheDebitSettlement)
{
    // The global pointer is set before the windows are registered and opened, and cleared at the
    // end, because the data module belongs to this test's fixture.
    DMTab = &dm();
    registerApplicationWindows();
    TRepForDet020 menu(dm(), QString());
    for (const auto &[caption, title] : {std::pair{79, "Baixa Débitos dos clientes - 079"},
                                         std::pair{82, "Manutenção do ciclo do pedido - 082"}}) {
        QString opened;
        // executa() does not return while the modal window is open, so the timer has to be started
        // first. It fires inside the window's own event loop, notes the title and closes the
        // window. If no such window is active, opened stays empty and the comparison fails.
        QTimer::singleShot(50, [&opened] {
            if (auto *window = qobject_cast<TelaPadrao *>(QApplication::activeModalWidget())) {
                opened = window->TitleLabel->text();
                window->reject();
            }
        });
        menu.executa(caption);
        // The titles contain accented letters stored as UTF-8, which fromLatin1 would spoil.
        EXPECT_EQ(opened, QString::fromUtf8(title));
    }
    DMTab = nullptr;
}


// The grids that edit posted figures in place, over orders of the realistic installation.
class RealisticSettlementGrids : public RealisticPosting, public WindowDriver {};

// Opening a cell's editor and leaving it unchanged writes back what the cell holds, to the
// last place: the balance of 34,9999 stays 34,9999, not the 35,00 the grid shows.
// The commission balance has four places, as the settlements of a manufacturer paying 30 %
// at invoicing leave it.
TEST_F(RealisticSettlementGrids, AnEditorLeftUnchangedKeepsTheStoredFigureToTheLastPlace)
{
    RealisticInstallation &r = installation();
    // This manufacturer has PAGCOM 1 and pays 30 % at invoicing. Of 50,00 commission that leaves
    // 35,00 for the instalments, and the balance built up through them ends at 34,9999.
    const int pedido = r.addOrder(r.orderOfAThousand(RealisticInstallation::manufacturer({1, 30.0}),
                                                     RealisticInstallation::termCondition()));
    ScriptedAnswers answers;
    // Two invoices, 600,00 + 400,00 with 30,00 + 20,00 commission, deliver the order in full.
    ASSERT_TRUE(post(request(pedido, QStringLiteral("5501"), QStringLiteral("600,00"), QStringLiteral("30,00")), answers).plan);
    ASSERT_TRUE(post(request(pedido, QStringLiteral("5502"), QStringLiteral("400,00"), QStringLiteral("20,00")), answers).plan);
    settleEveryInstalment(pedido, answers);
    const QString balances = QStringLiteral(
        "select VALORENTREGUE, VALORCOMISSAO, SALDOPEDIDO, SALDOCOMISSAO from CAPPED where PEDIDO = :PEDIDO");
    const QVariantMap key{{QStringLiteral("PEDIDO"), pedido}};
    // The test rests on this figure: with a balance of whole cents, writing back the shown text
    // would change nothing and go unnoticed.
    ASSERT_EQ(rows(balances, key), (QList<QVariantList>{{1000.0, 50.0, 0.0, 34.9999}}));

    TRepForDet083 dialog(dm());
    dialog.Pedido = pedido;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog.JaFez == 1; }));
    settle(dialog);
    QTableView *grid = dialog.DBGrid1;
    EXPECT_EQ(grid->model()->index(0, 4).data().toString(), QStringLiteral("35,00")); // shown to the cent
    // Columns 1 to 4 are edited one after the other, so the cells without hidden places are
    // checked too.
    for (int column = 1; column <= 4; ++column) {
        const QModelIndex cell = grid->model()->index(0, column);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        // The table makes the editor itself, so it is found through the keyboard focus; a cell
        // that cannot be edited gives null.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << column;
        // Enter commits the text as the editor was given it.
        QTest::keyClick(editor, Qt::Key_Return);
        settle(dialog);
    }
    // Had the editor started from the text on display, the last figure would now be 35.0.
    EXPECT_EQ(rows(balances, key), (QList<QVariantList>{{1000.0, 50.0, 0.0, 34.9999}}));
}

// The instalments the posting panel lists after an invoice: one corrected to four places
// in the settlement dialog keeps them when its editor is opened and left unchanged.
TEST_F(RealisticSettlementGrids, TheInstalmentPanelsEditorKeepsEveryPlaceOfTheInstalment)
{
    RealisticInstallation &r = installation();
    const int pedido = r.addOrder(r.orderOfAThousand(RealisticInstallation::manufacturer({1, std::nullopt}),
                                                     RealisticInstallation::termCondition()));
    ScriptedAnswers answers;
    ASSERT_TRUE(post(request(pedido, QStringLiteral("5501"), QStringLiteral("1.000,00"), QStringLiteral("50,00")), answers).plan);
    TRepForDet083 dialog(dm());
    dialog.Pedido = pedido;
    // Loads the dialog's grids without showing it; the model is all this test needs.
    dialog.CarregaCicloPedido();
    QAbstractItemModel *debits = dialog.DBGridDebCli->model();
    // Column 2 is the instalment's value, changed here from 333,33 to four places.
    ASSERT_TRUE(debits->setData(debits->index(0, 2), QStringLiteral("333,3333")));

    // The grid of the posting panel is a model, so it can be asked and changed without a view.
    InstalmentGrid grid(dm());
    grid.mostraPedido(pedido);
    const QModelIndex valor = grid.index(0, 3);
    EXPECT_EQ(valor.data().toString(), QStringLiteral("333,33"));
    // Display and editing differ on purpose: two places to read, all four to edit.
    EXPECT_EQ(valor.data(Qt::EditRole).toString(), QStringLiteral("333,3333"));
    // Handing the edit text straight back is what an editor closed without a change does.
    ASSERT_TRUE(grid.setData(valor, valor.data(Qt::EditRole)));
    // The posting split 1.000,00 into 333,33 + 333,33 + 333,34, the odd cent on the last. Just the
    // first has changed, and it kept its four places.
    EXPECT_EQ(rows(QStringLiteral("select VALOR from DEBCLI where NRPEDIDO = :PEDIDO order by SEQ"),
                   {{QStringLiteral("PEDIDO"), pedido}}),
              (QList<QVariantList>{{333.3333}, {333.33}, {333.34}}));
}

} // namespace repquib::testing
