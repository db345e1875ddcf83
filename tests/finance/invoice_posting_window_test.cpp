// The invoice-posting window driven through its widgets: listing, opening an order's
// panel, posting and seeing the new balance; the instalment grid; the menu's way in.
#include "app/window_registrations.h"
#include "finance/invoice_posting_window_045.h"
#include "main_window/maintenance_menu_020.h"
#include "order_query/order_list.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "platform/report/report.h"
#include "finance/settlement_dialog_083.h"
#include "tests/finance/finance_fixture.h"
#include "tests/notice_catcher.h"
#include "tests/pdf_text.h"
#include "tests/registered_client.h"
#include "tests/window_driver.h"
#include "ui/template/window_catalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace repquib::testing {

// Runs the window on the fixture's databases with the questions answered from code, so that no
// dialog waits for a person. The helpers drive it by keys and clicks as a user would, and the
// tests then read both the widgets and the tables.
class InvoicePostingWindow : public FinanceFixture, public WindowDriver {
protected:
    void SetUp() override
    {
        FinanceFixture::SetUp();
        // The window lists the orders of the last 20 days, and the fixture's date in 2024 would
        // leave order 1234 out.
        execute(QStringLiteral("update CAPPED set DATAPEDIDO = current_date where PEDIDO = 1234"));
        // Answers Yes to everything and keeps the text, so a test can check afterwards which
        // questions came up.
        setQuestionHandler([this](const QString &text, bool) {
            questions << text;
            return Answer::Yes;
        });
    }
    // The handler holds a pointer to this fixture and must not outlive it.
    void TearDown() override { setQuestionHandler({}); }

    // Shows the window and waits until JaFez is 1 before a test touches it; the wait runs the
    // event loop, so work the window has queued can take place.
    void open(TRepForDet045 &window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.JaFez == 1; }));
        settle(window);
    }

    // The listed row of an order; null when it is not listed.
    static const PedidoListado *listed(TRepForDet045 &window, int pedido)
    {
        // The result points into the window's own list. After a posting or a new search it has to
        // be asked for again rather than kept.
        for (int i = 0; i < window.TCapPed().quantidade(); ++i) {
            if (window.TCapPed().linha(i).PEDIDO == pedido)
                return &window.TCapPed().linha(i);
        }
        return nullptr;
    }

    // Types the delivery and the commission and leaves the invoice number to the window.
    void fillPanel(TRepForDet045 &window, const QString &delivered, const QString &commission)
    {
        typeAndEnter(window, "ValEnt", delivered);
        EXPECT_EQ(text(window, "ComPed"), QStringLiteral("5")) << "the order's stored percentage";
        // Return accepts the proposed percentage and moves on. The fields have to be left in this
        // order, because each one is read as the cursor gets to it.
        QTest::keyClick(window.ComPed, Qt::Key_Return);
        settle(window);
        EXPECT_EQ(text(window, "ComVen"), QStringLiteral("3"));
        QTest::keyClick(window.ComVen, Qt::Key_Return);
        settle(window);
        EXPECT_EQ(text(window, "ConPag"), QStringLiteral("30/60/90"));
        QTest::keyClick(window.ConPag, Qt::Key_Return);
        settle(window);
        typeAndEnter(window, "ValCom", commission);
        // The number field is left empty on purpose: leaving it makes the window propose one from
        // the order, 1234-1, and fill in today's date.
        QTest::keyClick(window.NotFis, Qt::Key_Return);
        settle(window);
        EXPECT_EQ(text(window, "NotFis"), QStringLiteral("1234-1")) << "an empty number is proposed";
        EXPECT_EQ(window.DatFat->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    }

    // The texts of the questions asked so far in the test, in the order they came.
    QStringList questions;
};

// The whole way of a partial delivery: 400,00 of 1.000,00 is posted, the question about the
// balance is answered Yes, and the list has to show 600,00 left without a new search by the user.
TEST_F(InvoicePostingWindow, ListsOpensPostsAndShowsTheNewBalance)
{
    NoticeCatcher catcher;
    TRepForDet045 window(dm());
    open(window);
    ASSERT_NE(listed(window, kOrder), nullptr) << "the orders of the last 20 days";
    EXPECT_EQ(window.Executa->text(), QStringLiteral("Executa Pesquisa"));
    EXPECT_EQ(window.Periodo->rotulo(2)->text(), QStringLiteral("Data final (data do pedido)"));

    // Opens the panel on the list's current row, here order 1234.
    window.CadGruCli->click();
    settle(window);
    ASSERT_TRUE(window.Tela3->isVisible());
    EXPECT_EQ(window.ValEnt->text(), QStringLiteral("1.000,00")) << "the open balance";
    EXPECT_EQ(window.NomCli->text(), QStringLiteral("Loja Bela Vista Ltda"));
    EXPECT_EQ(window.NomRep->text(), QStringLiteral("Calçados Aurora Ltda"));
    EXPECT_EQ(window.NomVen->text(), QStringLiteral("Rui Campos"));

    typeAndEnter(window, "ValEnt", QStringLiteral("4000"));
    EXPECT_EQ(window.ValEnt->text(), QStringLiteral("4.000,00")) << "formatted on leaving";
    // Return has moved the cursor on, so it is brought back before the amount is typed again, this
    // time as the 400 that is posted.
    window.ValEnt->setFocus(Qt::OtherFocusReason);
    fillPanel(window, QStringLiteral("400"), QStringLiteral("20"));
    // The amount the window works out itself, kept apart from the commission typed.
    EXPECT_EQ(window.ValComOri, 20) << "400,00 at 5 %";
    window.BitBtn2->click();
    settle(window);

    // Compared with a list of one, so a second question would fail the test as well.
    EXPECT_EQ(questions, QStringList{QStringLiteral("Há Saldo no Pedido - Deseja Manter em Aberto? ")});
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(window.Tela3->isVisible()) << "no instalments: back to the list";
    // Looked up again, since the posting has refreshed the list.
    const PedidoListado *row = listed(window, kOrder);
    ASSERT_NE(row, nullptr) << "still open, so still listed";
    EXPECT_DOUBLE_EQ(row->ValorEntregue, 400);
    EXPECT_DOUBLE_EQ(row->SaldoPedido, 600);
    // The number proposed in the panel is the one stored, not just shown.
    EXPECT_EQ(rows(QStringLiteral("select NF, VALOR from NFPED")), (QList<QVariantList>{{QStringLiteral("1234-1"), 400.0}}));
    EXPECT_EQ(value(QStringLiteral("select count(*) from COMVEN")).toInt(), 1);
}

// The panel shows amounts as the order screens and printouts do: an open balance of
// 628,425 is offered as 628,43, the list shows the order's value so, and the commission
// is proposed on the 628,43 the field shows.
TEST_F(InvoicePostingWindow, AmountsShowByTheScreensRoundingAndTheCommissionIsTakenOfWhatShows)
{
    // Half a cent over 628,42, which the screens round up. The other tests use amounts in whole
    // cents and would not show the difference.
    execute(QStringLiteral("update CAPPED set VALORPEDIDO = 628.425 where PEDIDO = 1234"));
    TRepForDet045 window(dm());
    open(window);
    const ListaPedidos &lista = window.TCapPed();
    // The column is found by its heading, so the test does not depend on where it stands; -1 means
    // that it was not found and is caught by the assertion below.
    int valorPedido = -1;
    for (int c = 0; c < lista.columnCount(); ++c) {
        if (lista.headerData(c, Qt::Horizontal).toString() == QLatin1String("ValorPedido"))
            valorPedido = c;
    }
    ASSERT_GE(valorPedido, 0);
    EXPECT_EQ(lista.data(lista.index(0, valorPedido)).toString(), QStringLiteral("628,43"));

    window.CadGruCli->click();
    settle(window);
    EXPECT_EQ(window.ValEnt->text(), QStringLiteral("628,43")) << "the open balance";
    fillPanel(window, QStringLiteral("628,43"), QStringLiteral("31,42"));
    // 5 % of the stored 628,425 would be 31,42125. The last digits tell which of the two amounts
    // was taken.
    EXPECT_DOUBLE_EQ(window.ValComOri, 31.4215) << "5 % of 628,43";
}

TEST_F(InvoicePostingWindow, InstalmentsShowInAnEditableGridUntilSair)
{
    // With PAGCOM set the posting writes instalments, and the panel goes on to show them instead
    // of returning to the list.
    executeMaster(QStringLiteral("update REPRES set PAGCOM = 1 where CODIGO = 7"));
    NoticeCatcher catcher;
    TRepForDet045 window(dm());
    open(window);
    // The double click on the list is a second way into the same panel.
    window.DBGrid1DblClick();
    settle(window);
    fillPanel(window, QStringLiteral("1000"), QStringLiteral("50"));
    window.BitBtn2->click();
    settle(window);
    EXPECT_TRUE(questions.isEmpty()) << "nothing left to deliver";
    ASSERT_TRUE(window.TelDebCli->isVisible());
    QAbstractItemModel *grid = window.DBGridDebCli->model();
    // The cell checks need all three rows of 30/60/90. Column 1 holds the title, 2 the due date
    // and 3 the value.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->data(grid->index(0, 1)).toString(), QStringLiteral("1234-1/1"));
    EXPECT_EQ(grid->data(grid->index(1, 3)).toString(), QStringLiteral("333,33"));
    EXPECT_EQ(grid->data(grid->index(2, 3)).toString(), QStringLiteral("333,34")) << "the cent left over, on the last";

    // A value typed into the grid is stored; one that is no amount is refused.
    EXPECT_TRUE(grid->setData(grid->index(2, 3), QStringLiteral("333,30")));
    // 31 February is no date: setData returns false and a notice is given. The value accepted just
    // before gave none, as the single notice below shows.
    EXPECT_FALSE(grid->setData(grid->index(1, 2), QStringLiteral("31/02/2024")));
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("Data Inválida")});
    // Read from the table while the grid is still open, so the edit is stored when it is made and
    // does not wait for the panel to close.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select VALOR from DEBCLI where SEQ = 3")).toDouble(), 333.30);

    window.SpeedButton35->click();
    settle(window);
    EXPECT_FALSE(window.Tela3->isVisible());
    EXPECT_EQ(listed(window, kOrder), nullptr) << "fully invoiced orders are not listed";
    // The box alone changes nothing here; the search after it brings the fully invoiced order back
    // into the list.
    window.NaoVis->setChecked(false);
    window.Executa->click();
    EXPECT_NE(listed(window, kOrder), nullptr);
}

// The duplicate is reported as soon as the number field is left, long before the posting is
// confirmed, and the cursor returns to the field for another number.
TEST_F(InvoicePostingWindow, AnInvoiceNumberAlreadyPostedIsRefusedWhenTyped)
{
    // The invoice needs an order of its own; being at the same manufacturer 7, it makes the number
    // 5501 taken for order 1234 too.
    insertEarlierOrder(1200);
    insert(QStringLiteral("NFPED"), {{"REP", 7}, {"NF", "5501"}, {"PEDIDO", 1200}, {"VALOR", 10.0},
                                     {"DATAPEDIDO", QDate(2024, 1, 2)}, {"COMISSAODIGITADA", 0.5},
                                     {"DATAFATURAMENTO", QDate(2024, 1, 9)}, {"CODCLI", 152}});
    NoticeCatcher catcher;
    TRepForDet045 window(dm());
    open(window);
    window.OpenPostingPanel();
    settle(window);
    // Goes straight to the number field, as the other fields have no part in this check.
    window.NotFis->setFocus(Qt::TabFocusReason);
    settle(window);
    QTest::keyClicks(window.NotFis, QStringLiteral("5501"));
    QTest::keyClick(window.NotFis, Qt::Key_Return);
    settle(window);
    EXPECT_EQ(catcher.notices, QStringList{QStringLiteral("Esta Nota já foi lançada para o pedido: 1200")});
    // Waited for rather than checked at once, because the focus may come back only when further
    // events have run.
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.NotFis->hasFocus(); }));
    // The field holds no more than 16 characters, so the longer number that the posting refuses
    // cannot be typed here.
    EXPECT_EQ(window.NotFis->maxLength(), 16);
}

// The date in 2020 keeps the order out of the listed period, so it can only be reached by its
// number.
TEST_F(InvoicePostingWindow, AnOrderTypedByNumberOpensOutsideThePeriodAndJoinsTheList)
{
    insertTypedOrder({{"PEDIDO", 1300}, {"CODIGOVENDEDOR", 4}, {"CODIGOCLIENTE", 152},
                     {"CODIGOFORNECEDOR", 7}, {"DATAPEDIDO", QDate(2020, 5, 4)}, {"VALORPEDIDO", 250.0},
                     {"VALORENTREGUE", 100.0}, {"CONDICAOPAGAMENTO", "30"}});
    TRepForDet045 window(dm());
    open(window);
    // Confirms the starting point; otherwise finding the order in the list afterwards would prove
    // nothing.
    ASSERT_EQ(listed(window, 1300), nullptr);
    typeAndEnter(window, "NumPed", QStringLiteral("1300"));
    ASSERT_TRUE(window.Tela3->isVisible());
    // 250,00 ordered less 100,00 already delivered.
    EXPECT_EQ(window.ValEnt->text(), QStringLiteral("150,00"));
    ASSERT_NE(listed(window, 1300), nullptr);
    EXPECT_EQ(listed(window, 1300)->REPRESENTADA, QStringLiteral("Calçados Aurora Ltda"));
    // The added row also becomes the current one, so the window's buttons act on this order.
    EXPECT_EQ(window.pedidoAtual(), 1300);

    // Esc in the first field closes the panel.
    QTest::keyClick(window.ValEnt, Qt::Key_Escape);
    settle(window);
    EXPECT_FALSE(window.Tela3->isVisible());
    // Back to where the number was typed, ready for the next order.
    EXPECT_TRUE(window.NumPed->hasFocus());
}

// An order posted in part whose client was then deleted with its orders kept: "Ver pedidos"
// previews it without its client, never an error in place of the paper.
TEST_F(InvoicePostingWindow, APostedOrderOfADeletedClientPreviewsWithoutItsClient)
{
    PostingRequest partial = request();
    // Only a part, so that 600,00 stays open and the order is still in the list after its client
    // is gone.
    partial.ValEnt = QStringLiteral("400,00");
    partial.ValCom = QStringLiteral("20,00");
    partial.ValComOri = 20;
    ScriptedAnswers answers({{PostingQuestion::KeepOpen, Answer::Yes}});
    ASSERT_TRUE(post(partial, answers).plan.has_value());
    removeClientKeepingOrders(dm(), databaseFolder(), 152);

    QStringList errors;
    // Collects the errors instead of showing a dialog, which would hold up the test.
    setErrorDialogHandler([&errors](const QString &text) { errors << text; });
    NoticeCatcher catcher;
    QTemporaryDir folder;
    QString title;
    QString previewed;
    TRepForDet045 window(dm());
    // Takes the place of the preview window: the report is saved as a PDF and its text read back,
    // with runs of spaces and line breaks reduced to one space so that the layout does not matter.
    window.opcoesImpressao.preview = [&](report::PreparedReport prepared, const QString &shown) {
        title = shown;
        const QString path = folder.filePath(QStringLiteral("preview.pdf"));
        report::savePdf(prepared, path);
        previewed = pdfText(path).simplified();
    };
    open(window);
    ASSERT_NE(listed(window, kOrder), nullptr) << "a balance is left";
    EXPECT_EQ(window.pedidoAtual(), kOrder);
    window.VerPed->click();
    settle(window);
    // The handler refers to a local list, so it is taken off before that list goes away.
    setErrorDialogHandler({});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(catcher.notices.isEmpty()) << catcher.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(title, QStringLiteral("Pedido 1234"));
    EXPECT_TRUE(previewed.contains(QStringLiteral("1234"))) << previewed.toStdString();
    // The code comes from the order itself and is still printed; the name belonged to the deleted
    // client and its place stays empty.
    EXPECT_TRUE(previewed.contains(QStringLiteral("Raz.Social: 152 - Nome Fant.:"))) << "the client's code, no name";
    EXPECT_TRUE(previewed.contains(QStringLiteral("Tot. Pedido: 1.000,00"))) << previewed.toStdString();
    EXPECT_FALSE(previewed.contains(QStringLiteral("Loja Bela Vista")));
}

// A condition stored as "." (the order header's mark of an empty text) shows empty in
// "Condições de pagamentos", as the other windows show the marks; left untouched it stays stored.
TEST_F(InvoicePostingWindow, AConditionStoredAsTheEmptyMarkShowsEmptyAndStaysStored)
{
    execute(QStringLiteral("update CAPPED set CONDICAOPAGAMENTO = '.' where PEDIDO = 1234"));
    TRepForDet045 window(dm());
    open(window);
    window.CadGruCli->click();
    settle(window);
    // Return through the first three fields, accepting what they propose, brings the cursor to the
    // condition.
    for (QLineEdit *field : {window.ValEnt, window.ComPed, window.ComVen}) {
        QTest::keyClick(field, Qt::Key_Return);
        settle(window);
    }
    ASSERT_TRUE(window.ConPag->hasFocus());
    EXPECT_EQ(window.ConPag->text(), QString());
    QTest::keyClick(window.ConPag, Qt::Key_Return);
    settle(window);
    // Passing through the empty field must not write its empty text over the stored mark.
    EXPECT_EQ(value(QStringLiteral("select CONDICAOPAGAMENTO from CAPPED where PEDIDO = 1234")).toString(), QStringLiteral("."));
}

TEST_F(InvoicePostingWindow, AnEmptyListOpensNothing)
{
    // Without a where clause, so that no order is left within the listed period.
    execute(QStringLiteral("update CAPPED set DATAPEDIDO = '2020-01-01'"));
    // Stands in for the settlement dialog, so that opening it without an order fails the test
    // instead of blocking it.
    registerWindow(83, [] { ADD_FAILURE() << "no order to settle"; });
    NoticeCatcher catcher;
    TRepForDet045 window(dm());
    open(window);
    // Without an empty list the three clicks below would prove nothing.
    ASSERT_TRUE(window.TCapPed().vazia());
    window.CadGruCli->click();
    window.CicloPed->click();
    window.VerPed->click();
    settle(window);
    EXPECT_FALSE(window.Tela3->isVisible());
    EXPECT_TRUE(catcher.notices.isEmpty());
    // Takes the failing opener off again, because the registration outlasts this test.
    registerWindow(83, WindowOpener());
}

// Goes through the application's own registrations instead of building the windows directly, so it
// also covers the numbers 45 and 83 under which they are opened.
TEST_F(InvoicePostingWindow, TheMaintenanceMenuOpensItAndCicloPedidoTheSettlementDialog)
{
    // The registered openers are given no data module by this test, so the global one has to point
    // at the fixture's.
    DMTab = &dm();
    registerApplicationWindows();
    QString opened;
    int pedido = -1;
    // A modal window keeps its caller waiting, so the closing has to be arranged before the window
    // is opened. The timer fires inside the modal loop, notes what is open and rejects it, which
    // lets the caller go on.
    const auto closeModal = [&opened, &pedido] {
        QTimer::singleShot(50, [&opened, &pedido] {
            auto *window = qobject_cast<TelaPadrao *>(QApplication::activeModalWidget());
            if (!window)
                return;
            opened = window->TitleLabel->text();
            // Both windows share the base type, but only the settlement dialog carries an order
            // number; for the other one pedido stays as it was.
            if (auto *settlement = qobject_cast<TRepForDet083 *>(window))
                pedido = settlement->Pedido;
            window->reject();
        });
    };
    TRepForDet020 menu(dm(), QString());
    closeModal();
    menu.executa(45);
    EXPECT_EQ(opened, QStringLiteral("Lançamento do fatur. do pedido/Baixa-045"));

    TRepForDet045 window(dm());
    open(window);
    closeModal();
    window.CicloPed->click();
    // The dialog was opened for the order that is current in the list, not just opened.
    EXPECT_EQ(pedido, kOrder);
    EXPECT_EQ(dm().QCapPed.asInteger(QStringLiteral("PEDIDO")), kOrder) << "QCapPed stands on the order";
    // The data module ends with the fixture, and the global pointer must not be left on it.
    DMTab = nullptr;
}

} // namespace repquib::testing
