// The main window's function panel, its keys, its two pages and the start of an order.
#include "main_window/main_window_001.h"

#include "main_window/contacts_panel.h"
#include "main_window/group_panel.h"
#include "main_window/observation_panel.h"
#include "ui/template/window_catalog.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "ui/template/busy_repaint.h"
#include "ui/template/message_window.h"

#include "ui_main_window_001.h"

#include <QCursor>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QThread>

namespace repquib {

namespace {

// Shown when the current client can't be read from QCli; some callers pass it to MostraMensagem,
// while F2 and VerPedClick use showErrorDialog.
const QString kSemCliente = QStringLiteral("Cliente não existe!! - Voce deve cadastrar pelo menos um cliente");

// Pending events are handled once, before the sleep, so a scroll position set just before gets
// painted. During the sleep itself the interface thread is blocked. Handlers of this window may
// run inside the call.
void pause(int ms)
{
    QCoreApplication::processEvents();
    QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace

// To be called once: the slots are lambdas, so a second call would connect them again and each
// click would act twice. Handlers that open a window differ in how they return to the client:
// openAndReload holds the code in a local, openKeepingClient in CodCliGuarda.
void TRepFor001::connectFunctionPanel()
{
    const auto clicked = [this](QPushButton *button, auto action) { connect(button, &QPushButton::clicked, this, action); };
    clicked(m_ui->Man, [this] { openAndReload(20); });
    clicked(m_ui->Rel, [this] { openAndReload(54); });
    // The list is rebuilt from the search text in Edit1 rather than from a saved client code.
    clicked(m_ui->Grafico, [this] {
        openWindow(59);
        PesquisaCliente(m_ui->Edit1->text());
    });
    // A failed read of the address is ignored: the window still opens, with edtTo empty.
    clicked(m_ui->EnvEma, [this] {
        QString email;
        try {
            email = DMTab->QCli.asString(QStringLiteral("Email"));
        } catch (const DbError &) {
        }
        openAndReload(2, {{QStringLiteral("edtTo"), email}});
    });
    // The code only proves that there is a client; openAndReload reads it again for the reload.
    // Without a client the notice appears and no window opens.
    clicked(m_ui->ConPro, [this] {
        int code = 0;
        if (readClientCode(code, true))
            openAndReload(33);
    });
    clicked(m_ui->Cli, [this] { functionKey(Qt::Key_F2); });
    clicked(m_ui->FazPed, [this] { IniciaPedido(); });
    clicked(m_ui->VerPed, [this] { VerPedClick(); });
    clicked(m_ui->EnvPed, [this] {
        int code = 0;
        if (readClientCode(code, true))
            openAndReload(7);
    });
    clicked(m_ui->CopSeg, [this] { m_telaCopia->FazCopiaSeguranca(); });
    clicked(m_ui->ResCop, [this] { m_telaCopia->RestauraCopia(); });
    clicked(m_ui->EnvPedFtp, [this] { openKeepingClient(42); });
    clicked(m_ui->RecPed, [this] { openKeepingClient(43); });
    clicked(m_ui->Panel6, [this] { openKeepingClient(47); });
    clicked(m_ui->Panel5, [this] { openKeepingClient(48); });
    clicked(m_ui->Panel8, [this] { openKeepingClient(92); });
    // The code is taken before the operation so that the same client can be shown again after it.
    // Without a client it is 0 and the operation still runs.
    clicked(m_ui->Panel9, [this] {
        int code = 0;
        readClientCode(code, false);
        runOperation(QStringLiteral("RecebePedidosServidor"));
        MostraClienteAtual(code);
    });

    // The update panels of a proxy computer.
    clicked(m_ui->SpeedButton16, [this] { SpeedButton16Click(); });
    clicked(m_ui->SpeedButton2, [this] { SpeedButton2Click(); });
    clicked(m_ui->SpeedButton3, [this] { SpeedButton3Click(); });
    clicked(m_ui->SpeedButton17, [this] {
        m_ui->TelaCon->hide();
        m_ui->GridCon->hide();
        m_ui->DBGridCli->setFocus();
    });
    clicked(m_ui->SpeedButton4, [this] {
        m_ui->TelaConGer->hide();
        runStartup();
        m_ui->DBGridCli->setFocus();
    });
    // The clicks have already made the row current, which moves QVen to that sales person, so only
    // the password is left to enter.
    connect(m_ui->GridCon, &QTableView::doubleClicked, this, [this] { m_ui->PassTxt->setFocus(); });
}

// Sets code in both outcomes: a DbError gives 0 and false. Callers that pass notice as false
// either accept the 0 or show an error of their own.
bool TRepFor001::readClientCode(int &code, bool notice)
{
    try {
        code = DMTab->QCli.asInteger(QStringLiteral("Codigo"));
        return true;
    } catch (const DbError &) {
        code = 0;
        if (notice)
            MostraMensagem(kSemCliente);
        return false;
    }
}

void TRepFor001::openAndReload(int window, const QVariantMap &inputs)
{
    int code = 0;
    readClientCode(code, false);
    openWindow(window, inputs);
    MostraClienteAtual(code);
}

// The client is read back from CodCliGuarda only after openWindow returns, so a GuardaClienteAtual
// call made meanwhile changes which client is shown.
void TRepFor001::openKeepingClient(int window)
{
    GuardaClienteAtual();
    openWindow(window);
    MostraClienteAtual(CodCliGuarda);
}

void TRepFor001::focusList()
{
    if (m_ui->LBCli->isVisible())
        m_ui->LBCli->setFocus();
    else
        m_ui->DBGridCli->setFocus();
}

// The current client and its situation are refreshed before the key is looked at, so a key without
// a case, such as F6, also refreshes them and then returns false.
bool TRepFor001::functionKey(int key)
{
    showCurrentClient(false);
    MostraSituacaoCliente();
    switch (key) {
    case Qt::Key_F11:
        TrocaMetadeFuncoes();
        return true;
    case Qt::Key_F12:
    case Qt::Key_Escape:
        TrocaPaginaPrincipal();
        return true;
    case Qt::Key_F5:
        IniciaPedido();
        return true;
    case Qt::Key_F2: {
        int code = 0;
        // The key counts as handled even without a client, hence true after the error dialog.
        if (!readClientCode(code, false)) {
            showErrorDialog(kSemCliente);
            return true;
        }
        openAndReload(8, {{QStringLiteral("Cod"), code}, {QStringLiteral("CodCliTra"), code}});
        return true;
    }
    case Qt::Key_F3:
        m_observations->showForCurrentClient();
        return true;
    case Qt::Key_F4:
        LocalizacaoCliente();
        return true;
    case Qt::Key_F7:
        m_contacts->MostraContatosLimite();
        return true;
    case Qt::Key_F8:
        m_group->showGroupOfCurrentClient();
        return true;
    case Qt::Key_F9:
        verificaPedidos();
        return true;
    default:
        return false;
    }
}

// Does nothing when SouPreposto is not 0. The notice appears only if neither operation is
// available; if both are, both run, Dropbox first.
void TRepFor001::verificaPedidos()
{
    if (fields.SouPreposto != 0)
        return;
    const QString dropbox = QStringLiteral("VerificaPedidosDropbox");
    const QString ftp = QStringLiteral("VerificaPedidosFtp");
    if (!operationAvailable(dropbox) && !operationAvailable(ftp)) {
        notYetAvailable();
        return;
    }
    if (operationAvailable(dropbox))
        runOperation(dropbox);
    if (operationAvailable(ftp))
        runOperation(ftp);
}

// The second test is an else, so one call switches pages at most once, even if the first switch
// changes which button is checked.
void TRepFor001::TrocaPaginaPrincipal()
{
    if (m_ui->Pag2->isChecked()) {
        DesceCursor();
        MostraPagina1();
        focusList();
    } else if (m_ui->Pag1->isChecked()) {
        DesceCursor();
        MostraPagina2();
    }
}

// Scrolls left in steps of 50 and stops exactly at 0: from 120 the bar goes to 70, 20, 0. A
// NaoFazMou of 222 blocks this page only and skips showPage as well.
void TRepFor001::MostraPagina1()
{
    if (fields.NaoFazMou == 222)
        return;
    QScrollBar *bar = m_ui->ScrollBox2->horizontalScrollBar();
    for (int p = bar->value(); p > 0; p -= 50)
        bar->setValue(std::max(0, p - 50));
    showPage(1);
}

// Steps right up to the left edge of Pagina2: from 0 with a target of 120 the bar goes to 50, 100,
// 120. The loop counts in p, not in the bar's own value, so it ends even if the bar's maximum is
// below the target.
void TRepFor001::MostraPagina2()
{
    if (fields.NaoFazMou == 777)
        return;
    QScrollBar *bar = m_ui->ScrollBox2->horizontalScrollBar();
    const int target = m_ui->Pagina2->x();
    for (int p = bar->value(); p < target; p += 50)
        bar->setValue(std::min(target, p + 50));
    showPage(2);
}

// Moves the real mouse pointer 10 pixels down the screen, also when the switch was started by a
// key.
void TRepFor001::DesceCursor()
{
    QCursor::setPos(QCursor::pos() + QPoint(0, 10));
}

// The movement is two jumps with a pause between them. With a top of 400 and an approach of -200
// the bar goes to 200, waits 100 ms, then goes to 400.
void TRepFor001::showFunctionHalf(bool lower, int approach)
{
    QScrollBar *bar = m_ui->ScrollBox1->verticalScrollBar();
    // TaNoTopo is 9 while the lower half is on its way and 3 once there; the upper half goes
    // straight to 1 at the end. Handlers run by pause can see the 9.
    if (lower)
        fields.TaNoTopo = 9;
    m_halves->showGroupsOf(lower);
    const int top = m_halves->top(lower);
    bar->setValue(top + approach);
    pause(100);
    bar->setValue(top);
    fields.TaNoTopo = lower ? 3 : 1;
    // Pag3 and Pag4 record the current half for TrocaMetadeFuncoes and keepFunctionHalf. They
    // change last, so during the pause they still name the previous half.
    m_ui->Pag3->setChecked(!lower);
    m_ui->Pag4->setChecked(lower);
}

// Goes straight to the half's top, with no approach or pause, and leaves TaNoTopo as it is.
void TRepFor001::keepFunctionHalf()
{
    const bool lower = m_ui->Pag4->isChecked();
    m_halves->showGroupsOf(lower);
    m_ui->ScrollBox1->verticalScrollBar()->setValue(m_halves->top(lower));
}

void TRepFor001::TrocaMetadeFuncoes()
{
    DesceCursor();
    if (m_ui->Pag4->isChecked())
        showFunctionHalf(false, kUpperHalfApproach);
    else if (m_ui->Pag3->isChecked())
        showFunctionHalf(true, kLowerHalfApproach);
}

void TRepFor001::placeUpdatePanel(QWidget *panel)
{
    // Over the client list and inside its frame, so that the panel's buttons stay clear of the
    // footer whatever the screen's height.
    const QRect list = m_ui->Tela1->geometry();
    // For a list at (0, 100) sized 900 by 600, the panel starts at (150, 95) and is 600 wide and
    // 699 - 12 - 95 = 592 high. The panel's minimum size wins over these figures, even if it then
    // extends past the list.
    const QPoint at(list.x() + 150, list.y() - 5);
    const QSize least = panel->minimumSize();
    panel->setGeometry(QRect(at, QSize(qMax(least.width(), list.width() - 300), qMax(least.height(), list.bottom() - 12 - at.y()))));
}

void TRepFor001::MostraPainelVendedores()
{
    try {
        SharedQuery &salesPeople = DMTab->QVen;
        salesPeople.setSql({QStringLiteral("SELECT  Nome, Codigo FROM VENDEDOR"), QStringLiteral(" ORDER BY NOME")});
        salesPeople.open();
        auto *model = new QueryModel(salesPeople, {{QStringLiteral("Nome"), QStringLiteral("Nome"), {}, {}, {}},
                                                   {QStringLiteral("Codigo"), QStringLiteral("Codigo"), {}, {}, {}}},
                                     m_ui->GridCon);
        // A Qt view does not delete the model it is given, so the previous one is discarded here.
        // deleteLater keeps it alive until the view has been given the new model.
        if (QAbstractItemModel *old = m_ui->GridCon->model(); old && old != model)
            old->deleteLater();
        // Has to precede the connect: setModel gives the view a new selection model, and a
        // connection to the earlier one would miss the picks. The new model is the connection's
        // context, so the connection ends with it.
        m_ui->GridCon->setModel(model);
        // The row picked in the grid is the current row of QVen, which the update reads.
        connect(m_ui->GridCon->selectionModel(), &QItemSelectionModel::currentChanged, model,
                [](const QModelIndex &current) {
                    if (current.isValid())
                        DMTab->QVen.moveTo(current.row());
                });
        // The names whole: their column takes the width the code leaves.
        m_ui->GridCon->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        m_ui->GridCon->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        // Selected after the connect, so that making the first row current also moves QVen to it.
        // With no rows nothing is selected.
        m_ui->GridCon->selectRow(0);
        placeUpdatePanel(m_ui->TelaCon);
        m_ui->TelaCon->show();
        m_ui->TelaCon->raise();
        m_ui->GridCon->show();
        m_ui->GridCon->setFocus();
    } catch (const DbError &) {
        MostraMensagem(QStringLiteral("Não há vendedores"));
    }
}

void TRepFor001::MostraPainelAtualizacaoGeral()
{
    placeUpdatePanel(m_ui->TelaConGer);
    m_ui->TelaConGer->show();
    m_ui->TelaConGer->raise();
    m_ui->Edit2->setFocus();
    // Jumps straight to the left end, without the steps of MostraPagina1 or its NaoFazMou check.
    m_ui->ScrollBox2->horizontalScrollBar()->setValue(0);
}

// Each handler builds its own reception for one update. The progress callback skips an empty
// stage, so L1 keeps the last stage while L2 follows the details.
UpdateReception TRepFor001::updateReception()
{
    UpdateReception reception(*DMTab, fields, static_cast<UpdateReceptionHost &>(*this), *m_notifications);
    reception.setProgress({[this](const QString &stage, const QString &detail) {
                               if (!stage.isEmpty())
                                   m_ui->L1->setText(stage);
                               m_ui->L2->setText(detail);
                           },
                           // The window repaints, but takes no input while an update runs: a window
                           // opened meanwhile would work inside the import's transaction.
                           [] { repaintKeepingInput(); }});
    return reception;
}

// The password is cleared only after a done update; any other result leaves the text in the field,
// and only a wrong password moves the focus there.
bool TRepFor001::receptionDone(ReceptionResult result, QLineEdit *password)
{
    if (result == ReceptionResult::WrongPassword)
        password->setFocus();
    if (result != ReceptionResult::Done)
        return false;
    password->clear();
    return true;
}

// Unless the update was done, the panel stays open for another try.
void TRepFor001::SpeedButton16Click()
{
    if (!receptionDone(updateReception().AtualizaVendedor(m_ui->PassTxt->text()), m_ui->PassTxt))
        return;
    m_ui->TelaCon->hide();
    m_ui->GridCon->hide();
    m_ui->DBGridCli->setFocus();
}

void TRepFor001::SpeedButton2Click()
{
    updateReception().AtualizaComoPreposto();
}

// TelaConGer is not hidden here; EscondePainelGeral and the SpeedButton4 handler do that.
void TRepFor001::SpeedButton3Click()
{
    if (receptionDone(updateReception().AtualizaGeral(m_ui->Edit2->text()), m_ui->Edit2))
        m_ui->DBGridCli->setFocus();
}

void TRepFor001::EscondePainelGeral()
{
    m_ui->TelaConGer->hide();
}

void TRepFor001::IniciaPedido()
{
    int code = 0;
    if (!readClientCode(code, true))
        return;
    try {
        if (m_ui->LBCli->isVisible())
            MostraClienteAtual(code);
        // Comes before the test because m_sitCli holds the situation last shown, which could
        // belong to another client.
        MostraSituacaoCliente();
        if (m_sitCli == 2) {
            MostraMensagem(QStringLiteral("ESTE CLIENTE ESTÁ BLOQUEADO"));
            // The question is whether to cancel: Yes ends here, and any other answer goes on to
            // the order despite the block.
            if (askQuestion(QStringLiteral("Cancela Pedido?"), true) == Answer::Yes)
                return;
        }
        const QString name = DMTab->QCli.asString(QStringLiteral("Nome"));
        openWindow(37, {{QStringLiteral("Label12"), QStringLiteral("Pedido: ") + name},
                        {QStringLiteral("CodCli"), DMTab->QCli.asInteger(QStringLiteral("Codigo"))}});
        MostraClienteAtual(code);
    } catch (const DbError &) {
        MostraMensagem(kSemCliente);
    }
}

// Window 3 lets the user pick one of the client's orders and window 37 opens it. CodCliGuarda
// carries the client through both windows and back to the list.
void TRepFor001::VerPedClick()
{
    int code = 0;
    if (!readClientCode(code, false)) {
        showErrorDialog(kSemCliente);
        return;
    }
    GuardaClienteAtual();
    const QString name = DMTab->QCli.asString(QStringLiteral("Nome"));
    const QVariantMap picked = openWindow(3, {{QStringLiteral("Pelo001"), 1},
                                              {QStringLiteral("CodCliFil"), CodCliGuarda},
                                              {QStringLiteral("FCli"), name}});
    // A result without PedTra converts to 0, which means no order was picked, so window 37 is
    // skipped and the page stays as it is.
    fields.PedTra = picked.value(QStringLiteral("PedTra")).toInt();
    if (fields.PedTra != 0) {
        openWindow(37, {{QStringLiteral("PedTra"), fields.PedTra},
                        {QStringLiteral("Cond"), 1},
                        {QStringLiteral("Label12"), QStringLiteral("PEDIDO: ") + name},
                        {QStringLiteral("CodCli"), CodCliGuarda}});
        MostraPagina1();
    }
    MostraClienteAtual(CodCliGuarda);
    // PedTra is a shared field; it is reset so that the picked order does not outlast this call.
    fields.PedTra = 0;
    focusList();
}

} // namespace repquib
