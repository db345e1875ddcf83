/*
 * Takes an order window from one order number to the next. Entering the number field frees the
 * order in use, gives back an unused reservation and empties the header; leaving it reserves a new
 * number when the field is empty, or loads the order typed. F2 fills a quick header instead and F3
 * picks an existing order. Cond carries the case between these handlers: 0 for a new order, 1 for
 * one to load, 999 for a quick header already filled. SitPed at 999 means changes not yet
 * calculated, and while it stands the number must not change.
 */
#include "orders/order_window_037.h"
#include "orders/order_window_037_texts.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/manufacturer_flags.h"
#include "orders/order_deletion.h"
#include "orders/order_field_keys.h"
#include "orders/order_in_use.h"
#include "orders/order_loading.h"
#include "orders/order_numbering.h"
#include "orders/order_switches.h"
#include "orders/quick_header.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "ui/template/empty_mark.h"
#include "ui/template/entry_colours.h"
#include "ui/template/kept_value.h"
#include "ui/template/window_catalog.h"

#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"
#include "ui_order_items_screen_037.h"

#include <QRadioButton>

namespace repquib {

using namespace order_window_texts;

namespace {

// The text of a field a new order starts empty: stored as the empty text, never as none.
const QString kEmptyText = QStringLiteral("");

} // namespace

void TRepForDet037::PedidoEnter()
{
    int number = 0;
    // The number on entry is kept so that PedidoChange and Escape can put it back; text that is no
    // number counts as 0.
    PedParCal = readInteger(m_header->Pedido->text(), number) ? number : 0;
    try {
        SharedQuery &rep = dm().QRep;
        rep.clearFilter();
        rep.setSql(QStringLiteral("SELECT *  FROM REPRES"));
        rep.open();
        dm().QUsu.open();
        // A user of TIPO 1 works for manufacturer 1 alone. The disabled code field is from here on
        // the sign of such a user: the steps below, updateManufacturerChoice and SpeedButton3Click
        // all test it.
        if (dm().QUsu.hasCurrentRow() && dm().QUsu.asInteger(QStringLiteral("TIPO")) == 1) {
            m_header->CodigoFornecedor->setEnabled(false);
            m_header->CodigoFornecedor->setText(QStringLiteral("1"));
            ParEmp = loadManufacturerFlags(dm(), 1);
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    LimpaPerMulTem();
    VerPed->setEnabled(false);
    ImpMat->setEnabled(false);
    EnviaEmail->setEnabled(false);
    SpeedButton31->setEnabled(true);
    CapaRapida->setEnabled(true);
    Pajuste->hide();
    // The order is freed by the number still in the field, so this has to run before anything
    // clears or replaces that text.
    LiberaPedidoEmUso();
    NaoErro = 0;
    colourEntry(m_header->Pedido, kFocusedEntry);
    // While SaiCheck is not 0, clicks on the switches do not count. PedidoExit sets it back to 0
    // once the next order's switches are in place.
    SaiCheck = 999;
    const bool distributor = !m_header->CodigoFornecedor->isEnabled();
    // LimpaCapaPedido clears the manufacturer's code too, so a distributor's fixed code is set
    // aside here and put back at the end.
    const QString keptManufacturer = m_header->CodigoFornecedor->text();
    LimpaCapaPedido();
    showStoredText(m_final->CondicaoPagamentoFinal, kEmptyText);
    TelaAjuste->hide();
    Sai = 0;
    releaseReservation();
    showDeliveryField(false);
    if (distributor)
        m_header->CodigoFornecedor->setText(keptManufacturer);
}

void TRepForDet037::PedidoExit()
{
    SpeedButton31->setEnabled(false);
    CapaRapida->setEnabled(false);
    VerPed->setEnabled(true);
    EnviaEmail->setEnabled(true);
    ImpMat->setEnabled(true);
    colourEntry(m_header->Pedido, kIdleEntry);
    // Sai at 111 lets the field be left once with nothing loaded or reserved; the value is used up
    // here.
    if (Sai == 111) {
        Sai = 0;
        return;
    }
    // IniciaNovoPedido has already reserved the number and filled the header, so this exit must
    // neither reserve another nor load over the fields.
    if (Cond == 999) {
        Cond = 0;
        SaiCheck = 0; // the quick header set the switches: clicks on them count again
        return;
    }
    int shown = 0;
    readInteger(m_header->Pedido->text(), shown);
    // A quick order is given back unless its own number is the one shown: with 52 in m_quickOrder,
    // leaving the field at 52 keeps it and leaving it at 53 gives it back.
    giveBackEmptyQuickOrder(shown);
    if (m_header->Pedido->text().isEmpty()) {
        Cond = 0;
        ProximoNumeroPedido();
        SaiCheck = 0;
        updateManufacturerChoice();
        return;
    }
    // Cond is set before the load because CarregaPedido puts it back to 0 when the order does not
    // exist; the in-use check is then skipped.
    Cond = 1;
    CarregaPedido();
    if (Cond == 1)
        checkInUseAfterLoad();
    SaiCheck = 0;
    updateManufacturerChoice();
}

// The lookup button is for a header not yet stored, with a number and a manufacturer's code that
// may be changed. It reads the fields as they stand, so call it after they are settled.
void TRepForDet037::updateManufacturerChoice()
{
    m_header->SpeedButton3->setEnabled(!headerStored() && m_header->CodigoFornecedor->isEnabled()
                                       && !m_header->Pedido->text().isEmpty());
}

void TRepForDet037::SpeedButton3Click()
{
    if (headerStored() || !m_header->CodigoFornecedor->isEnabled())
        return;
    SharedQuery &rep = dm().QRep;
    try {
        rep.clearFilter();
        rep.setSql(QStringLiteral("SELECT *  FROM REPRES"));
        rep.open();
        openWindow(23);
        if (!rep.isActive() || !rep.hasCurrentRow())
            return; // the lookup closed without a choice: the header stays as it was
        m_header->CodigoFornecedor->setText(rep.asString(QStringLiteral("CODIGO")));
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    CarregaRepresentada();
    showCollection();
    restoreManufacturerSwitches();
}

// An order already marked as in use is offered for abandoning, which empties the number and the
// header again; one without the mark gets it here, so that other users are warned in their turn.
void TRepForDet037::checkInUseAfterLoad()
{
    int pedido = 0;
    if (!readPedido(pedido))
        return;
    if (m_inUse->inUse(pedido)) {
        MostraMensagem(1, QStringLiteral("Pedido sendo usado por outro usuáiro    ou    foi abortado indevidamente"));
        if (askQuestion(QStringLiteral("ABANDONA O PEDIDO?"), true) == Answer::Yes) {
            m_header->Pedido->setFocus(Qt::OtherFocusReason);
            m_header->Pedido->clear();
            Cond = 0;
            LimpaCapaPedido();
            return;
        }
        m_inUse->setMark(pedido, OrderInUseMark::kFree);
        return;
    }
    m_inUse->setMark(pedido, OrderInUseMark::kInUse);
}

// With changes waiting for calculation, whatever was typed is replaced by PedParCal, so the window
// cannot move to another order. The code that sets SitPed to 999 therefore has to see that
// PedParCal holds the right number.
void TRepForDet037::PedidoChange()
{
    if (SitPed != 999)
        return;
    MostraMensagem(0, kNaoCalculado);
    m_header->Pedido->setText(QString::number(PedParCal));
}

// Returns true for a key dealt with here and false for one the caller has to pass on. Key2 takes
// the key in both cases.
bool TRepForDet037::pedidoKey(int key)
{
    Key2 = key;
    switch (key) {
    case Qt::Key_F2:
        IniciaNovoPedido();
        return true;
    case Qt::Key_F3:
        AbreUltimosPedidos();
        return true;
    case Qt::Key_Escape:
        // Escape leaves the window only when nothing waits for calculation; otherwise it just puts
        // the number back.
        if (SitPed == 999) {
            MostraMensagem(0, kNaoCalculado);
            m_header->Pedido->setText(QString::number(PedParCal));
        } else {
            leaveWindow();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextField(m_header->Pedido);
        return true;
    default:
        return false;
    }
}

// The order is freed while its number can still be read, and m_leaving is already true when
// FechaTela runs.
void TRepForDet037::leaveWindow()
{
    LiberaPedidoEmUso();
    m_leaving = true;
    FechaTela();
}

// Gives back the number taken by ProximoNumeroPedido while NaoGravou is 1, the sign that no header
// was stored under it. With any other value there is nothing to give back and the call does
// nothing.
void TRepForDet037::releaseReservation()
{
    if (NaoGravou != 1)
        return;
    try {
        OrderNumbering(dm()).release(PedidoReservado);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    // Cleared after a failed release as well, so the same number is not tried again on the next
    // entry.
    NaoGravou = 0;
}

void TRepForDet037::giveBackEmptyQuickOrder(int keep)
{
    const int pedido = m_quickOrder;
    if (pedido == 0 || pedido == keep)
        return;
    // Forgotten before the deletion is tried, so a failure is reported once and not repeated at
    // each exit from the field.
    m_quickOrder = 0;
    try {
        OrderDeletion(dm()).giveBackEmpty(pedido);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

void TRepForDet037::ProximoNumeroPedido()
{
    // A number taken before and never given a header goes back first.
    releaseReservation();
    try {
        // The reservation is recorded only after reserve has returned. If it throws, NaoGravou is
        // not 1 and no number is later released by mistake.
        const int n = OrderNumbering(dm()).reserve();
        m_header->Pedido->setText(QString::number(n));
        PedidoReservado = n;
        NaoGravou = 1;
        if (!dm().QCli.isActive())
            dm().QCli.open();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

// Reads the order through the free function of the same name and only then touches the fields, so
// a failed read leaves the header as it was. The outcome decides how much of the order is shown.
void TRepForDet037::CarregaPedido()
{
    int pedido = 0;
    LoadedOrder order;
    try {
        // The namespace has to be written out: inside the class the plain name means this method,
        // which takes no arguments.
        if (readPedido(pedido))
            order = repquib::CarregaPedido(dm(), pedido);
    } catch (const DbError &) {
        // NaoErro at 999 silences the message only; the focus still goes back to the number.
        if (NaoErro != 999)
            MostraMensagem(0, QStringLiteral("Erro ao ler os dados do pedido "));
        focusField(m_header->Pedido);
        return;
    }
    switch (order.outcome) {
    case LoadedOrder::Outcome::NotFound:
        MostraMensagem(0, QStringLiteral("Pedido não existe"));
        Pag2->setChecked(false);
        Pag3->setChecked(false);
        Pag1->setChecked(true);
        Cond = 0;
        focusField(m_header->Pedido);
        return;
    case LoadedOrder::Outcome::ClientMissing: {
        // The order opens with its client as stored, so that "TROCAR CLIENTE" can give it
        // another (or the order be deleted); saving its header waits for a client.
        const QString notice = QStringLiteral("CLIENTE NÃO ENCONTRADO - Código: ") + QString::number(order.codCli);
        MostraMensagem(0, notice);
        // The notice takes the place of the client's name, so with code 52 the label reads
        // "Pedido: CLIENTE NÃO ENCONTRADO - Código: 52" for as long as the order is open.
        LoadedOrder opened = order;
        opened.clientName = notice;
        fillFromOrder(opened);
        return;
    }
    case LoadedOrder::Outcome::ManufacturerMissing:
        fillFromOrder(order);
        MostraMensagem(0, kRegistroInexiste);
        return;
    case LoadedOrder::Outcome::Loaded:
        break;
    }
    if (order.clientInactive)
        MostraMensagem(0, QStringLiteral("ESTE CLIENTE NÃO ESTÁ ATIVO!!!!"));
    fillFromOrder(order);
    // Its items were saved and it was never calculated (the program ended in between, on
    // another computer): it waits for its calculation, as after an item's save here.
    if (order.uncalculated) {
        // Set after fillFromOrder, since PedidoChange would otherwise put the former number back
        // over the one being shown. PedParCal moves along: if 40 was there on entry and 52 was
        // loaded, 52 is the number to restore.
        SitPed = 999;
        PedParCal = pedido;
        MostraMensagem(0, kNaoCalculado);
    }
}

void TRepForDet037::fillFromOrder(const LoadedOrder &order)
{
    Ui::OrderHeaderScreen037 &h = *m_header;
    const OrderHeaderFields &f = order.fields;
    CodCli = order.codCli;
    h.Label12->setText(QStringLiteral("Pedido: ") + order.clientName);
    // A field passed unchanged stores what was read, a column that holds none included.
    auto showStored = [&order](QLineEdit *field, const QString &shown, const char *column) {
        field->setText(shown);
        keepStoredValue(field, order.stored.value(QLatin1String(column)));
    };
    h.Pedido->setText(f.Pedido);
    showStored(h.PedidoRep, f.PedidoRep, "PEDSEQREP");
    showStored(h.CodigoVendedor, f.CodigoVendedor, "CODIGOVENDEDOR");
    h.LV->setText(order.LV);
    showStored(h.CodigoFornecedor, f.CodigoFornecedor, "CODIGOFORNECEDOR");
    // Without its manufacturer there are no flags to choose the fields by, so the rest of the
    // header stays as it was before the call.
    if (order.outcome == LoadedOrder::Outcome::ManufacturerMissing)
        return;
    h.LR->setText(order.LR);
    CodRep = order.codRep;
    presetLayoutType();
    LeParametro();
    // The flags have to be in ParEmp before the delivery field and the collection are chosen
    // below, as both are decided from them.
    ParEmp = order.parEmp;
    restoreManufacturerSwitches();
    showStored(h.DataPedido, f.DataPedido, "DATAPEDIDO");
    // The same stored forecast is either a date or a free text, by the manufacturer's flags; only
    // the field that is shown receives it.
    const bool dateField = ManufacturerFlags(ParEmp).forecastIsDate();
    showDeliveryField(dateField);
    // The texts show their marks as nothing and keep what was read: passed unchanged, they
    // store it again as it was.
    if (dateField)
        showStoredText(h.DataEntregaD, f.DataEntregaD);
    else
        showStoredText(h.DataEntrega, f.DataEntrega);
    m_final->VALDESDIG->setText(order.VALDESDIG);
    showStored(h.Colecao, f.Colecao, "COLECAO"); // hidden: the collection's check reads it as stored
    showStoredText(h.Comprador, f.Comprador);
    showStoredText(h.Referencia, f.Referencia);
    showStoredText(h.OrdCom, f.OrdCom);
    showStoredText(h.CondicaoPagamento, f.CondicaoPagamento);
    showStoredText(m_final->CondicaoPagamentoFinal, order.CondicaoPagamentoFinal);
    m_final->CodTra->setText(order.CodTra);
    m_final->LTra->setText(order.LTra);
    m_final->CodTraRed->setText(order.CodTraRed);
    m_final->LTraRed->setText(order.LTraRed);
    showStoredText(m_final->Frete, order.Frete);
    showStoredText(m_final->ForPag, order.ForPag);
    m_final->ObsPed->setPlainText(shownText(f.ObsPed));
    m_final->LTotPed->setText(order.LTotPed);
    h.ValTotPed->setText(f.ValTotPed);
    m_final->LTodDes->setText(order.LTodDes);
    m_final->LTotPcs->setText(order.LTotPcs);
    showCollection();
}

// Exactly one of the two delivery fields is meant to be seen. IniciaNovoPedido later asks which
// one is visible to place the focus.
void TRepForDet037::showDeliveryField(bool dateField)
{
    m_header->DataEntregaD->setVisible(dateField);
    m_header->DataEntrega->setVisible(!dateField);
}

void TRepForDet037::showCollection()
{
    // A manufacturer that requires a collection lets the user type it.
    const bool shown = ManufacturerFlags(ParEmp).asksCollection();
    m_header->Colecao->setVisible(shown);
    m_header->LabelColecao->setVisible(shown);
    m_header->SpeedButton6->setVisible(shown);
}

// Empties the header and final screens but leaves the order number alone, because callers still
// need it or clear it themselves.
void TRepForDet037::LimpaCapaPedido()
{
    Ui::OrderHeaderScreen037 &h = *m_header;
    for (QLineEdit *field : {h.DataEntregaD, h.Colecao, h.Comprador, h.OrdCom, h.CondicaoPagamento, h.Referencia,
                             m_final->Frete, m_final->ForPag})
        showStoredText(field, kEmptyText);
    // Numbers, codes and dates store what they show until an order is opened.
    for (QLineEdit *field : {h.ValTotPed, h.CodigoFornecedor, h.PedidoRep, h.DataPedido, h.CodigoVendedor,
                             m_final->CodTra, m_final->CodTraRed}) {
        field->clear();
        forgetStoredValue(field);
    }
    for (QLabel *label : {h.UltPed1, h.UltPed2, h.LR, h.LV, m_final->LTra, m_final->LTraRed, m_final->LTotPed,
                          m_final->LTodDes, m_final->LTotPcs})
        label->clear();
    h.LR->setText(kNoManufacturer);
    m_final->ObsPed->clear();
    // The "." is a mark: the field looks empty, yet "." is what it stores if nobody types in it.
    showStoredText(h.DataEntrega, QStringLiteral("."));
    m_items->CorP->setText(QStringLiteral(".."));
}

void TRepForDet037::MarcaPedidoEmUso()
{
    int pedido = 0;
    if (readPedido(pedido))
        m_inUse->MarcaPedidoEmUso(pedido);
}

void TRepForDet037::LiberaPedidoEmUso()
{
    int pedido = 0;
    if (readPedido(pedido))
        m_inUse->LiberaPedidoEmUso(pedido);
}

// Builds a new order's header from proposals. The number is reserved last, after the manufacturer
// is chosen and the proposals are read, so giving up or failing on the way takes no number.
void TRepForDet037::IniciaNovoPedido()
{
    Ui::OrderHeaderScreen037 &h = *m_header;
    // An order with changes not calculated keeps the window, number and all.
    if (SitPed == 999) {
        MostraMensagem(0, kNaoCalculado);
        return;
    }
    giveBackEmptyQuickOrder();
    h.Pedido->clear();
    PelaCapaRepida = 1;
    // The manufacturer: picked by the user, or the distributor's own (1).
    SharedQuery &rep = dm().QRep;
    try {
        dm().QUsu.open();
        // A user of TIPO 0, or no user row at all, picks the manufacturer in the lookup; any other
        // user gets number 1 without being asked.
        const bool representative = !dm().QUsu.hasCurrentRow() || dm().QUsu.asInteger(QStringLiteral("TIPO")) == 0;
        rep.clearFilter();
        rep.setSql(QStringLiteral("SELECT *  FROM REPRES"));
        rep.open();
        if (representative) {
            h.LR->clear();
            openWindow(23);
            // An empty DbError is used as a jump to the catch below, which puts 0 in the code
            // field and ends without a message.
            if (!rep.isActive() || !rep.hasCurrentRow())
                throw DbError(QString());
        } else if (!rep.locate(QStringLiteral("CODIGO"), 1)) {
            throw DbError(QString());
        }
        h.CodigoFornecedor->setText(rep.asString(QStringLiteral("CODIGO")));
        CodRep = rep.asInteger(QStringLiteral("CODIGO"));
    } catch (const DbError &) {
        h.CodigoFornecedor->setText(QStringLiteral("0"));
        return;
    }
    if (CodRep == 0)
        return;

    QuickHeaderProposal proposal;
    try {
        // Everything proposed is read in one go before the header is filled, so an error here
        // cannot leave half of the proposals on the screen.
        proposal = proposeQuickHeader(dm(), CodRep, QDate::currentDate());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    ParEmp = proposal.parEmp;
    presetLayoutType();
    CapRap = 9;
    PedSeq = proposal.pedSeq;
    h.LR->setText(proposal.LR);
    h.PedidoRep->setText(QString::number(PedSeq));
    h.DataPedido->setText(proposal.DataPedido);
    h.CodigoVendedor->setText(proposal.CodigoVendedor);
    h.LV->setText(proposal.LV);
    showDeliveryField(proposal.deliveryAsDate);
    // The proposals are what an untouched field stores; their marks show as empty fields.
    showStoredText(h.DataEntrega, proposal.DataEntrega);
    showStoredText(h.DataEntregaD, proposal.DataEntregaD);
    h.Colecao->clear();
    showStoredText(h.Comprador, proposal.Comprador);
    showStoredText(h.OrdCom, QStringLiteral("."));
    showStoredText(h.CondicaoPagamento, QStringLiteral("."));
    showStoredText(h.Referencia, kEmptyText);
    showCollection();
    restoreManufacturerSwitches();

    ProximoNumeroPedido();
    // Set to 0 first: if the reservation failed the number field is still empty, and the previous
    // quick order's number must not survive.
    m_quickNumber = 0;
    readPedido(m_quickNumber);
    // Has to be set before the focus moves below, because leaving the number field runs
    // PedidoExit, which would otherwise try to load this number.
    Cond = 999;
    SaiCheck = 0;
    updateManufacturerChoice();
    if (!proposal.manufacturerFound) {
        MostraMensagem(0, kRegistroInexiste);
        return;
    }
    h.GraCapItem->setFocus(Qt::OtherFocusReason);
    // Up to three fields take the focus in turn and the last one keeps it: the items button, then
    // the delivery forecast if it is asked for, then the field named by quickHeaderFocus.
    if (ManufacturerFlags(ParEmp).asksDeliveryForecast())
        focusField(h.DataEntrega->isVisible() ? h.DataEntrega : h.DataEntregaD);
    // The answer is the object name of a widget, looked up in this window, or empty when no
    // further field needs attention.
    const QString focus = quickHeaderFocus(ParEmp, h.Colecao->text(), h.CondicaoPagamento->text(), h.Referencia->text());
    if (!focus.isEmpty())
        focusField(findChild<QWidget *>(focus));
    quickHeaderRemarks(focus);
}

void TRepForDet037::AbreUltimosPedidos()
{
    // Another order is not taken while this one has changes not calculated.
    if (SitPed == 999) {
        MostraMensagem(0, kNaoCalculado);
        return;
    }
    // The order query window hands an order back on the shared header query.
    const QVariantMap picked = openWindow(3, {{QStringLiteral("SElParPed"), true},
                                              {QStringLiteral("CodCli"), 0},
                                              {QStringLiteral("CodRep"), 0}});
    if (picked.value(QStringLiteral("PedOk")).toInt() == 1)
        PedOk = 1;
    if (PedOk != 1)
        return;
    SharedQuery &cap = dm().QCapPed;
    // Only the number is taken over; the order itself is loaded when the field is left, as if the
    // number had been typed. Without a current row the field becomes empty.
    m_header->Pedido->setText(cap.hasCurrentRow() ? cap.asString(QStringLiteral("PEDIDO")) : QString());
    Cond = 1;
    m_header->Pedido->setFocus(Qt::OtherFocusReason);
}

} // namespace repquib
