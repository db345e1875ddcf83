// The client's remark panel on the header screen and the client's order history on
// the final screen.
#include "orders/order_window_037.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/client_history.h"
#include "orders/client_remarks.h"
#include "orders/field_hook.h"
#include "orders/order_field_keys.h"
#include "orders/order_header_fields.h"
#include "platform/error_dialog.h"
#include "ui/template/empty_mark.h"
#include "ui/template/entry_colours.h"
#include "ui/template/period_dates.h"
#include "ui/template/window_catalog.h"

#include "ui_order_adjustments_panel_037.h"
#include "ui_order_client_history_panel_037.h"
#include "ui_order_client_remark_panel_037.h"
#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

namespace repquib {

namespace {

// Sets up two panels of the order window: a client's stored remark, and the client's earlier
// orders with the manufacturer. showClientRemark looks a remark up by client and manufacturer
// code, 0 for the general one, and keeps that code in m_remarkRep for the save and delete buttons.
// HisCliClick fills m_historyOrders and the grid together, so a grid row is also the index into
// the list. The take-over buttons copy from the chosen entry into the current order.
// bindClientPanels has to run first, as it creates both frames.
void stylePanel(QFrame *panel)
{
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(3);
    // The background is tied to the frame's object name because QLabel is itself a QFrame: a rule
    // for QFrame alone would colour the labels too.
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: rgb(226, 226, 226); } "
                                        "QLabel#TituloCliObs, QLabel#TituloHis { font-size: 14pt; font-weight: bold; }")
                             .arg(panel->objectName()));
}

} // namespace

void TRepForDet037::bindClientPanels()
{
    // The client's remark, over the header screen.
    TelaCliObs = new QFrame(this);
    m_remark->setupUi(TelaCliObs);
    // Named before stylePanel runs, since the style sheet is built from this name.
    TelaCliObs->setObjectName(QStringLiteral("TelaCliObs"));
    stylePanel(TelaCliObs);
    TelaCliObs->adjustSize();
    TelaCliObs->hide();
    Ui::OrderClientRemarkPanel037 &r = *m_remark;
    r.Rep->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), r.Rep));

    // The focus moves on before the panel hides, so it does not wander through the window.
    auto leaveRemark = [this] {
        // A nonzero PelaCapaRepida sends the focus to GraCapItem, otherwise it goes to the sales
        // person's code.
        focusField(PelaCapaRepida != 0 ? static_cast<QWidget *>(m_header->GraCapItem)
                                       : static_cast<QWidget *>(m_header->CodigoVendedor));
        TelaCliObs->hide();
    };
    auto hideRemark = leaveRemark;
    new FieldHook(r.Rep, [this, hideRemark](QEvent *event) {
        if (fieldEntered(event))
            colourEntry(m_remark->Rep, kFocusedEntry);
        // A test of its own, not an else: one event can both colour the field and empty the
        // remark.
        if (userEntered(event)) {
            m_remark->ApresCliObs->setChecked(false);
            m_remark->Trans->setChecked(false);
            m_remark->CliObs->clear();
            // The remembered text goes together with the shown one, because saving reads the
            // remark through storedTextOf and not straight from the field.
            forgetStoredValue(m_remark->CliObs);
        } else if (fieldLeft(event)) {
            colourEntry(m_remark->Rep, kIdleEntry);
        } else if (isKey(event, Qt::Key_Escape)) {
            hideRemark();
            return true;
        } else if (isKey(event, Qt::Key_Return) || isKey(event, Qt::Key_Enter)) {
            focusNextField(m_remark->Rep);
            return true;
        }
        return false;
    });
    // Return is not taken here, unlike in Rep, so it stays with the text field. Escape leaves the
    // panel from either field.
    new FieldHook(r.CliObs, [this, leaveRemark](QEvent *event) {
        if (fieldEntered(event)) {
            colourEntry(m_remark->CliObs, kFocusedEntry);
        } else if (fieldLeft(event)) {
            colourEntry(m_remark->CliObs, kIdleEntry);
        } else if (isKey(event, Qt::Key_Escape)) {
            leaveRemark();
            return true;
        }
        return false;
    });
    // Leaves without writing, as Escape does.
    connect(r.CanCliObs, &QPushButton::clicked, this, leaveRemark);
    connect(r.GraCliObs, &QPushButton::clicked, this, [this] {
        // A remark passed unchanged keeps what was read, its mark included.
        const ClientRemark remark{storedTextOf(m_remark->CliObs, QString()), m_remark->ApresCliObs->isChecked(),
                                  m_remark->Trans->isChecked()};
        // The remark is saved under m_remarkRep, the code the panel was opened with. After an
        // error the success message is skipped; in both cases the panel stays open.
        try {
            ClientRemarks(dm()).save(CodCli, m_remarkRep, remark);
        } catch (const DbError &error) {
            showErrorDialog(error.message());
            return;
        }
        MostraMensagem(0, remarkSavedMessage());
        m_remark->CliObs->setFocus(Qt::OtherFocusReason);
    });
    connect(r.DelCliObs, &QPushButton::clicked, this, [this] {
        bool deleted = false;
        try {
            // The result only chooses the message: the text is emptied whether or not there was a
            // remark to delete. A database error returns earlier and leaves the text on the
            // screen.
            deleted = ClientRemarks(dm()).remove(CodCli, m_remarkRep);
        } catch (const DbError &error) {
            showErrorDialog(error.message());
            return;
        }
        MostraMensagem(0, deleted ? remarkDeletedMessage() : remarkMissingMessage());
        m_remark->CliObs->clear();
        forgetStoredValue(m_remark->CliObs);
        m_remark->Rep->setFocus(Qt::OtherFocusReason);
    });
    connect(r.SpeedButton37, &QToolButton::clicked, this, [this] {
        // The chosen code is taken from the current row of the shared query QRep once window 23
        // has been opened. Without an active query or a current row the field is emptied and gets
        // the focus again.
        openWindow(23);
        SharedQuery &rep = dm().QRep;
        if (rep.isActive() && rep.hasCurrentRow()) {
            m_remark->Rep->setText(rep.asString(QStringLiteral("CODIGO")));
            return;
        }
        MostraMensagem(0, remarkMissingMessage());
        m_remark->Rep->clear();
        m_remark->Rep->setFocus(Qt::OtherFocusReason);
    });

    // The client's earlier orders with the manufacturer, over the final screen.
    QWidget *tela3 = m_screens->widget(2);
    // A child of the final screen and not of the window, unlike TelaCliObs, so it disappears
    // together with that screen.
    TelHis = new QFrame(tela3);
    m_history->setupUi(TelHis);
    TelHis->setObjectName(QStringLiteral("TelHis"));
    stylePanel(TelHis);
    TelHis->hide();
    Ui::OrderClientHistoryPanel037 &hp = *m_history;
    hp.DBGrid4->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The row is -1 when no cell is current. The upper bound matters as well: HisCliClick replaces
    // the list before it resizes the grid, so a signal in between can carry a row past the end of
    // the new list.
    connect(hp.DBGrid4, &QTableWidget::currentCellChanged, this, [this](int row) {
        m_history->DBMemo1->setPlainText(row >= 0 && row < m_historyOrders.size()
                                             ? shownText(m_historyOrders.at(row).observacao)
                                             : QString());
    });
    connect(m_final->HistoricoCliente, &QPushButton::clicked, this, &TRepForDet037::HisCliClick);

    // Each take-over writes the current order at once; a mark of an empty text comes over empty.
    auto takeOver = [this](const std::function<void(const HistoryOrder &, int pedido)> &step) {
        // A step runs only with a chosen row that is in the list and a readable order number;
        // otherwise the click does nothing.
        const int row = m_history->DBGrid4->currentRow();
        int pedido = 0;
        if (row < 0 || row >= m_historyOrders.size() || !readPedido(pedido))
            return;
        try {
            // The step does its own write. A failed write skips the reopening and ends in the
            // dialog.
            step(m_historyOrders.at(row), pedido);
            reopenOrderQuery();
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
    };
    connect(hp.SpeedButton47, &QPushButton::clicked, this, [this, takeOver] {
        takeOver([this](const HistoryOrder &order, int pedido) {
            const QString condition = takenOverText(order.condicaoPagamento);
            // The payment condition is shown on the header and on the final screen, so both fields
            // change together.
            showStoredText(m_header->CondicaoPagamento, condition);
            showStoredText(m_final->CondicaoPagamentoFinal, condition);
            ClientHistory(dm()).takeOverPaymentCondition(pedido, condition);
        });
    });
    connect(hp.SpeedButton48, &QPushButton::clicked, this, [this, takeOver] {
        takeOver([this](const HistoryOrder &order, int pedido) {
            const QString remark = takenOverText(order.observacao);
            m_final->ObsPed->setPlainText(shownText(remark));
            ClientHistory(dm()).takeOverRemark(pedido, remark);
        });
    });
    connect(hp.SpeedButton68, &QPushButton::clicked, this, [this, takeOver] {
        takeOver([this](const HistoryOrder &order, int pedido) {
            // A null carrier code becomes an empty field, and the text of that field is what gets
            // written below.
            m_final->CodTra->setText(order.codTra.isNull() ? QString() : order.codTra.toString());
            const QString frete = takenOverText(order.frete);
            showStoredText(m_final->Frete, frete);
            // The carrier's name is only displayed; the write takes the code and the freight.
            m_final->LTra->setText(shownText(order.transp));
            ClientHistory(dm()).takeOverCarrier(pedido, m_final->CodTra->text(), frete);
        });
    });
    // Prints the earlier order chosen in the grid, not the one being edited, in the layout
    // selected in the adjustment panel. No current order number is needed.
    connect(hp.SpeedButton50, &QPushButton::clicked, this, [this] {
        const int row = m_history->DBGrid4->currentRow();
        if (row < 0 || row >= m_historyOrders.size())
            return;
        runOperation(QStringLiteral("ImprimePedido"), {{QStringLiteral("Pedido"), m_historyOrders.at(row).pedido},
                                                       {QStringLiteral("TipRel"), m_adjustments->TipRel->currentIndex()},
                                                       {QStringLiteral("EmPdf"), 0}});
        try {
            reopenOrderQuery();
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
    });
    // Undoes what HisCliClick did to the window: the three tabs hidden there come back.
    connect(hp.SpeedButton49, &QPushButton::clicked, this, [this] {
        focusField(m_final->ObsPed);
        TelHis->hide();
        m_history->DBMemo1->clear();
        for (QRadioButton *tab : {Pag1, Pag2, Pag3})
            tab->show();
    });
}

void TRepForDet037::MostraObservacaoCliente()
{
    showClientRemark(CodRep, false);
}

// The repeat test needs both the flag and the same order number, so another order shows its remark
// again. Both are set only when the panel really appears: a client without a remark is looked up
// at each call.
void TRepForDet037::MostraObservacaoGeralCliente()
{
    // Once per order: entering the sales person again does not show it again.
    if (ConCliObs == 1 && m_generalRemarkOrder == m_header->Pedido->text())
        return;
    showClientRemark(0, true);
}

void TRepForDet037::showClientRemark(int codRep, bool general)
{
    std::optional<ClientRemark> remark;
    try {
        remark = ClientRemarks(dm()).find(CodCli, codRep);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    if (!remark)
        return;
    // Copying and showing are separate answers: a remark can go into the order's remark field
    // without the panel appearing, or the other way round.
    const RemarkShowing showing = remarkShowing(*remark, general);
    if (showing.copyToOrder)
        m_final->ObsPed->setPlainText(shownText(remark->observacao));
    if (!showing.showPanel)
        return;
    Ui::OrderClientRemarkPanel037 &r = *m_remark;
    // Save and delete use this code, so it has to change with each remark that is shown.
    m_remarkRep = codRep;
    showStoredText(r.CliObs, remark->observacao);
    r.LRObs->setText(general ? QStringLiteral(" ") : m_header->LR->text());
    r.Rep->setText(general ? QStringLiteral("0") : m_header->CodigoFornecedor->text());
    r.ApresCliObs->setChecked(true);
    r.Trans->setChecked(remark->trans);
    // Noted for the general remark only; the manufacturer's remark has no once-per-order rule.
    if (general) {
        ConCliObs = 1;
        m_generalRemarkOrder = m_header->Pedido->text();
    }
    // Beside the header's F2 button, level with the header's title; whole inside the window.
    TelaCliObs->adjustSize();
    const QPoint place(m_header->SpeedButton1->mapTo(this, QPoint(0, 0)).x(),
                       m_header->Label12->mapTo(this, QPoint(0, 0)).y());
    // Keeps the whole panel inside the window. With a window 800 wide, a panel 300 wide and the
    // button at 650, the left edge goes to 500. If the panel is wider than the window, qMax turns
    // the negative limit into 0 and the panel starts at the left edge.
    TelaCliObs->move(qBound(0, place.x(), qMax(0, width() - TelaCliObs->width())),
                     qBound(0, place.y(), qMax(0, height() - TelaCliObs->height())));
    TelaCliObs->show();
    TelaCliObs->raise();
    r.CliObs->setFocus(Qt::OtherFocusReason);
}

void TRepForDet037::HisCliClick()
{
    // The same value that a changed discount cascade sets: the order waits for its calculation.
    SitPed = 999;
    // With the tabs hidden the user cannot change screens through them while the history is open;
    // SpeedButton49 shows them again.
    for (QRadioButton *tab : {Pag1, Pag2, Pag3})
        tab->hide();
    int pedido = 0;
    readPedido(pedido);
    int codRep = 0;
    readInteger(m_header->CodigoFornecedor->text().trimmed(), codRep);
    try {
        m_historyOrders = ClientHistory(dm()).earlierOrders(pedido, CodCli, codRep, QDate::currentDate());
    } catch (const DbError &error) {
        // An emptied list gives an empty grid, so a failed read does not leave an earlier client's
        // orders there to be taken over.
        m_historyOrders.clear();
        showErrorDialog(error.message());
    }
    QTableWidget *grid = m_history->DBGrid4;
    grid->clearContents();
    grid->setRowCount(static_cast<int>(m_historyOrders.size()));
    for (int row = 0; row < m_historyOrders.size(); ++row) {
        const HistoryOrder &order = m_historyOrders.at(row);
        // The cells stand in the order of the grid's columns. Another column needs its cell at the
        // matching place here and a higher bound in the loop below.
        const QString cells[] = {QString::number(order.pedido),      formatDate(order.dataPedido),
                                 shownText(order.condicaoPagamento), shownText(order.dataEntrega),
                                 shownText(order.transp),            shownText(order.desMul)};
        for (int column = 0; column < 6; ++column)
            grid->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    m_history->DBMemo1->clear();
    if (!m_historyOrders.isEmpty())
        grid->setCurrentCell(0, 0);
    QWidget *tela3 = m_screens->widget(2);
    // Sized at each opening, because the screen may have been resized since the last one.
    TelHis->setGeometry(0, 0, tela3->width(), tela3->height());
    TelHis->show();
    TelHis->raise();
    grid->setFocus(Qt::OtherFocusReason);
}

} // namespace repquib
