// The order's calculation with its stock exit, its copy, the programmed follow-up
// orders, the deletion and the cancellation, bound to the header and final screens.
#include "orders/order_window_037.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "orders/central_order_mark.h"
#include "orders/manufacturer_flags.h"
#include "orders/money_text.h"
#include "orders/order_calculation.h"
#include "orders/order_cancellation.h"
#include "orders/order_cancellation_panel.h"
#include "orders/order_copy.h"
#include "orders/order_date_field.h"
#include "orders/order_deletion.h"
#include "orders/order_figures_reading.h"
#include "orders/order_header_fields.h"
#include "orders/order_in_use.h"
#include "orders/order_loading.h"
#include "orders/order_programming.h"
#include "orders/order_programming_panel.h"
#include "orders/order_xml_copy.h"
#include "platform/question_dialog.h"
#include "ui/template/period_calendar.h"
#include "ui/template/window_catalog.h"
#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace repquib {

namespace {


// Each of these texts is shown together with a DbError and promises that nothing was written, so
// the operation behind it must store all of its changes or none.
const QString kNothingCalculated = QStringLiteral("O pedido não foi calculado: nada foi gravado nem movido no estoque.");
const QString kNothingCopied = QStringLiteral("O pedido não foi copiado: nada foi gravado.");
const QString kNothingProgrammed = QStringLiteral("O pedido programado não foi criado: nada foi gravado.");
const QString kNothingDeleted = QStringLiteral("O pedido não foi eliminado: nada foi alterado.");
const QString kNothingUndone = QStringLiteral("A programação não foi desfeita: nada foi alterado.");

} // namespace

// Ties the buttons and panels to the operations below. Meant to run once per window: the buttons
// would stand a second call, but the panels and the calendar would be created again.
void TRepForDet037::bindOperations()
{
    const auto rebind = [this](QPushButton *button, void (TRepForDet037::*handler)()) {
        // Drops whatever this window had connected to the click, so that one click runs one
        // handler.
        disconnect(button, &QPushButton::clicked, this, nullptr);
        connect(button, &QPushButton::clicked, this, handler);
    };
    rebind(m_final->CalPedIDO, &TRepForDet037::CalPedIDOClick);
    rebind(m_header->CopiaPedido, &TRepForDet037::SpeedButton33Click);
    rebind(m_header->EliminaPedido, &TRepForDet037::SpeedButton29Click);
    rebind(m_header->CancelaPedido, &TRepForDet037::SpeedButton52Click);
    rebind(m_final->ProgramaPedido, &TRepForDet037::SpeedButton59Click);

    TelCan = new OrderCancellationPanel(m_screens->widget(0));
    TelCan->grava = [this] { storeCancellation(true); };
    TelCan->desfazer = [this] { storeCancellation(false); };

    // The programming panel comes before the calendar and the date field, which are built around
    // its widgets.
    TelaPro = new OrderProgrammingPanel(this);
    TelaPro->left = [this] { m_final->ObsPed->setFocus(Qt::OtherFocusReason); };
    TelaPro->programThis = [this] { SpeedButton66Click(); };
    TelaPro->programNew = [this](bool withItems) { programFollowUp(withItems); };
    TelaPro->undo = [this] { SpeedButton67Click(); };
    Cal2 = new PeriodCalendar(this);
    Cal2->setObjectName(QStringLiteral("Cal2"));
    Cal2->hide();
    OrderDateField::Hooks hooks;
    // The remark is found by its object name at the moment Escape is pressed, so that name must
    // stay the same in the panel.
    hooks.escape = [this] { TelaPro->findChild<QPlainTextEdit *>(QStringLiteral("ObsPedPro"))->setFocus(Qt::BacktabFocusReason); };
    hooks.notice = [this](const QString &text) { MostraMensagem(0, text); };
    new OrderDateField(2, TelaPro->DatPro(), TelaPro->SpeedButton55(), Cal2, hooks);
}

// The tests stop at the first that fails, so both numbers may be used only when the result is
// true.
bool TRepForDet037::storedOrderOpen(int &pedido, int &codRep) const
{
    return headerStored() && readPedido(pedido) && readInteger(m_header->CodigoFornecedor->text(), codRep);
}

// Calculates the stored order from what the screen shows, then refreshes the figures. A refusal or
// an error leaves SitPed alone, so an order waiting for calculation goes on waiting.
void TRepForDet037::CalPedIDOClick()
{
    dm().QImpPed.clearFilter();
    int pedido = 0;
    int codRep = 0;
    if (!storedOrderOpen(pedido, codRep)) {
        MostraMensagem(0, noOrderToShowMessage());
        return;
    }
    CalculationRequest request;
    CalculationResult result;
    try {
        // Clicks on the switches do not count while the flags are loaded. Both the normal path and
        // the catch put 0 back; without that the switches would stay dead.
        SaiCheck = 555;
        ParEmp = loadManufacturerFlags(dm(), codRep);
        SaiCheck = 0;
        request.recalculation.pedido = pedido;
        request.recalculation.switches = calculationSwitches(ParEmp);
        request.recalculation.orderValueDiscount = orderValueDiscount();
        request.parEmp = ParEmp;
        request.codTra = m_final->CodTra->text();
        request.dataEntregaD = m_header->DataEntregaD->text();
        request.remark = m_final->ObsPed->toPlainText();
        result = OrderCalculation(dm()).CalPedIDOClick(request);
    } catch (const DbError &error) {
        SaiCheck = 0;
        MostraMensagem(0, failureWithOutcome(error, kNothingCalculated));
        return;
    }
    if (!result.done) {
        // The order keeps its not-calculated mark.
        MostraMensagem(1, result.refusal);
        focusField(m_final->CodTra);
        return;
    }
    // Remembered before the mark is cleared: only an order that had changes leads to the question
    // about central orders, not a mere recalculation.
    const bool changed = SitPed == 999;
    SitPed = 0;
    m_header->ValTotPed->setText(formatAmount(result.totals.valorPedido));
    showCalculatedFigures(pedido);
    MostraMensagem(0, QStringLiteral("Cálculo efetuado!!"));
    // The calculation stands even when the copy failed, so this is a further message and not a
    // refusal.
    if (!result.copyError.isEmpty())
        MostraMensagem(0, result.copyError);
    if (changed)
        centralOrderChanged(pedido);
}

// The three texts are collected first and shown together, so a failed read leaves the former
// figures standing as a set.
void TRepForDet037::showCalculatedFigures(int pedido)
{
    QString total;
    QString discount;
    QString pieces;
    try {
        showFigures(readOrderFigures(dm().DalmorQuib, pedido, ManufacturerFlags(ParEmp)), total, discount, pieces);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    m_final->LTotPed->setText(total);
    m_final->LTodDes->setText(discount);
    m_final->LTotPcs->setText(pieces);
}

// An order that came from the central and was changed here can be made local, if the user agrees.
void TRepForDet037::centralOrderChanged(int pedido)
{
    if (pedido == m_centralOrderAsked)
        return;
    try {
        if (!isOrderFromCentral(dm().DalmorQuib, pedido))
            return;
        // Noted before the answer, so a No is not asked again at the next calculation. Only the
        // last order is remembered: after 52 and then 53, both from the central, a change to 52
        // asks once more.
        m_centralOrderAsked = pedido;
        if (askQuestion(centralOrderChangedQuestion()) == Answer::Yes)
            makeLocalOrder(dm().DalmorQuib, pedido);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

void TRepForDet037::SpeedButton33Click()
{
    int pedido = 0;
    int codRep = 0;
    const bool open = storedOrderOpen(pedido, codRep);
    if (const QString refusal = OrderCopy::refusal(open, SitPed); !refusal.isEmpty()) {
        MostraMensagem(0, refusal);
        return;
    }
    OrderCopyResult result;
    try {
        OrderCopy copy(dm());
        // The lookup starts on the source order's client, so closing it without moving copies the
        // order to the same client.
        openWindow(31, {{QStringLiteral("CliPos"), copy.sourceClient(pedido)}, {QStringLiteral("ConAti"), 1}});
        // The copy goes to the client on which the lookup was left.
        SharedQuery &cli = dm().QCli;
        if (!cli.hasCurrentRow())
            return;
        const int client = cli.asInteger(QStringLiteral("CODIGO"));
        const int situacao = cli.asInteger(QStringLiteral("SITUACAO"));
        // The remark goes in as it stands on the screen, including text not yet stored.
        result = copy.copy(pedido, codRep, client, situacao, m_final->ObsPed->toPlainText());
    } catch (const DbError &error) {
        MostraMensagem(0, failureWithOutcome(error, kNothingCopied));
        return;
    }
    if (!result.done) {
        MostraMensagem(0, result.refusal);
        focusField(m_header->Pedido);
        return;
    }
    // The window goes on with the copy: the source order is no longer in use here.
    m_inUse->LiberaPedidoEmUso(pedido);
    m_header->PedidoRep->setText(QString::number(result.pedSeq));
    m_header->Pedido->setText(QString::number(result.pedido));
    MostraMensagem(0, QStringLiteral("COPIA DO PEDIDO EFETIVADA!!"));
    // Set after the new number is in its field, as PedidoChange would otherwise put the old number
    // back. The copy counts as not calculated until CalPedIDOClick has run on it.
    SitPed = 999;
    focusField(m_header->Pedido);
}

void TRepForDet037::SpeedButton29Click()
{
    int pedido = 0;
    int codRep = 0;
    if (!storedOrderOpen(pedido, codRep)) {
        MostraMensagem(0, OrderDeletion::noOrderMessage());
        return;
    }
    EliminaPedido(pedido);
    focusField(m_header->Pedido);
}

// Reasons against the deletion are checked before the user is asked, so nobody confirms something
// that is then refused.
void TRepForDet037::EliminaPedido(int pedido)
{
    OrderDeletion deletion(dm());
    try {
        if (const QString refusal = deletion.refusal(pedido); !refusal.isEmpty()) {
            MostraMensagem(0, refusal);
            return;
        }
        if (askQuestion(OrderDeletion::question(), true) != Answer::Yes)
            return;
        deletion.EliminaPedido(pedido);
    } catch (const DbError &error) {
        MostraMensagem(0, failureWithOutcome(error, kNothingDeleted));
        return;
    }
    MostraMensagem(0, OrderDeletion::deletedMessage());
    MostraTela1();
    // The deleted order has nothing left to calculate; with 999 still here the number field would
    // refuse to take another order.
    SitPed = 0;
}

void TRepForDet037::SpeedButton52Click()
{
    int pedido = 0;
    int codRep = 0;
    if (!storedOrderOpen(pedido, codRep)) {
        MostraMensagem(0, noOrderToShowMessage());
        return;
    }
    try {
        const CancellationMark mark = OrderCancellation(dm()).mark(pedido);
        QWidget *screen = m_screens->widget(0);
        TelCan->adjustSize();
        // The panel keeps its own width at the left edge and takes the full height of the header
        // screen.
        TelCan->setGeometry(0, 0, TelCan->width(), screen->height());
        TelCan->MostraCancelamento(mark.bordero, mark.cancelado, mark.motivo);
    } catch (const DbError &error) {
        MostraMensagem(0, error.message());
    }
}

// Serves both buttons of the panel: true stores the cancellation with who and why as typed there,
// false undoes it. The number is read again at the click, and without one nothing happens.
void TRepForDet037::storeCancellation(bool cancelled)
{
    int pedido = 0;
    if (!readPedido(pedido))
        return;
    try {
        OrderCancellation cancellation(dm());
        if (cancelled)
            cancellation.store(pedido, TelCan->quem(), TelCan->motivo());
        else
            cancellation.undo(pedido);
    } catch (const DbError &error) {
        MostraMensagem(0, error.message());
    }
}

void TRepForDet037::SpeedButton59Click()
{
    QPushButton *calculation = m_final->CalPedIDO;
    const QPoint place = calculation->mapTo(this, QPoint(0, -5));
    TelaPro->adjustSize();
    // The panel opens five pixels above the calculation button and is pushed back inside the
    // window: at width 800 with a panel of 300, a button at 650 gives 500. The inner qMax keeps
    // the upper limit from going below 0 when the panel is larger than the window.
    TelaPro->move(qBound(0, place.x(), qMax(0, width() - TelaPro->width())),
                  qBound(0, place.y(), qMax(0, height() - TelaPro->height())));
    TelaPro->open(m_final->ObsPed->toPlainText());
    reloadProgrammed();
}

void TRepForDet037::reloadProgrammed()
{
    int pedido = 0;
    try {
        // Without a readable number the list is emptied; if the query throws, setList is not
        // reached and the old list stays.
        TelaPro->setList(readPedido(pedido) ? OrderProgramming(dm()).programmedFrom(pedido)
                                            : std::vector<ProgrammedOrder>{});
    } catch (const DbError &error) {
        MostraMensagem(0, error.message());
    }
}

void TRepForDet037::SpeedButton66Click()
{
    int pedido = 0;
    // An empty text means the date was accepted. The list is read again either way, so it shows
    // what is stored and not what was typed.
    const QString refusal = readPedido(pedido)
        ? OrderProgramming(dm()).programThis(pedido, typedDate(TelaPro->DatPro()->text()))
        : OrderProgramming::invalidDateMessage();
    if (!refusal.isEmpty())
        MostraMensagem(0, refusal);
    reloadProgrammed();
    TelaPro->DatPro()->setFocus(Qt::OtherFocusReason);
}

void TRepForDet037::programFollowUp(bool withItems)
{
    int pedido = 0;
    int codRep = 0;
    const bool open = storedOrderOpen(pedido, codRep);
    // A follow-up order is held to the same conditions as a copy, pending changes included, and
    // the panel is left untouched when they are not met.
    if (const QString refusal = OrderCopy::refusal(open, SitPed); !refusal.isEmpty()) {
        MostraMensagem(0, refusal);
        return;
    }
    try {
        const FollowUpResult result = OrderProgramming(dm()).CriaPedidoProgramado(
            pedido, codRep, typedDate(TelaPro->DatPro()->text()), TelaPro->remark(), withItems);
        if (!result.done)
            MostraMensagem(0, result.refusal);
    } catch (const DbError &error) {
        MostraMensagem(0, failureWithOutcome(error, kNothingProgrammed));
    }
    reloadProgrammed();
    TelaPro->DatPro()->setFocus(Qt::OtherFocusReason);
    // Has to come after the reload, which fills the list anew.
    TelaPro->selectLast();
}

void TRepForDet037::SpeedButton67Click()
{
    int pedido = 0;
    const int selected = TelaPro->selectedPedido();
    if (TelaPro->rowCount() == 0 || selected == 0 || !readPedido(pedido))
        return;
    // Undoing the programming of the open order itself runs without a question; only another
    // order, selected in the list, needs a Yes.
    if (selected != pedido && askQuestion(OrderProgramming::undoQuestion(selected)) != Answer::Yes)
        return;
    try {
        const UndoResult result = OrderProgramming(dm()).undo(pedido, selected);
        if (!result.message.isEmpty())
            MostraMensagem(0, result.message);
    } catch (const DbError &error) {
        MostraMensagem(0, failureWithOutcome(error, kNothingUndone));
    }
    reloadProgrammed();
    TelaPro->DatPro()->setFocus(Qt::OtherFocusReason);
}

} // namespace repquib
