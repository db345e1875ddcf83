/*
 * Shows the percentage steps of one order and lets the user add or delete them through
 * CascadeDiscounts, reading the list again after a change. The grid is filled from m_rows, and the
 * chosen grid row is used as an index into it to find the step to delete. open() has to set the
 * order first, as each read and write uses m_pedido. The owner hears of changes, of the exit and
 * of typed keys through callbacks.
 */
#include "orders/order_cascade_panel.h"

#include "data/db_error.h"
#include "orders/cascade_step_grid.h"
#include "orders/money_text.h"
#include "orders/order_field_keys.h"
#include "orders/posted_items.h"
#include "platform/error_dialog.h"
#include "ui/template/message_window.h"
#include "ui_order_cascade_panel_037.h"

#include <QKeyEvent>

namespace repquib {

OrderCascadePanel::OrderCascadePanel(TDMTab &dm, QWidget *parent)
    : QFrame(parent), m_dm(dm), m_ui(std::make_unique<Ui::OrderCascadePanel037>())
{
    m_ui->setupUi(this);
    setStyleSheet(QStringLiteral("QFrame#TelaPerMulFin { background-color: rgb(226, 226, 226); } "
                                 "QLabel#TituloPerMulFin { font-size: 14pt; font-weight: bold; }"));
    prepareCascadeGrid(m_ui->GridPerMulFin);

    // The percentage takes digits and the comma; Enter goes on to "Grava".
    auto *keys = new OrderFieldKeys(this);
    // Esc in the percentage takes the same way out as the exit button, and white is the colour the
    // field gets back when the focus leaves it.
    keys->add(m_ui->PerMulFin, {OrderFieldKeys::Accepts::Values, [this] { SaiTelaPerMulFinClick(); }, QColor(Qt::white)});
    keys->keyTyped = [this](int key) {
        if (keyTyped)
            keyTyped(key);
    };
    // Qt calls the filter installed last first, so the panel sees the events of this field before
    // OrderFieldKeys does. It must let FocusIn pass, or the field would not get its focus colour.
    m_ui->PerMulFin->installEventFilter(this);
    m_ui->GravaPerMulFin->installEventFilter(this);

    connect(m_ui->GravaPerMulFin, &QPushButton::clicked, this, &OrderCascadePanel::GravaPerMulFinClick);
    connect(m_ui->DeletaPerMulFin, &QPushButton::clicked, this, &OrderCascadePanel::DeletaPerMulFinClick);
    connect(m_ui->SaiTelaPerMulFin, &QPushButton::clicked, this, &OrderCascadePanel::SaiTelaPerMulFinClick);
    adjustSize();
    hide();
}

OrderCascadePanel::~OrderCascadePanel() = default;

QLineEdit *OrderCascadePanel::PerMulFin() const
{
    return m_ui->PerMulFin;
}

void OrderCascadePanel::open(int pedido, int leftEdge)
{
    m_pedido = pedido;
    reopenList();
    move(leftEdge, 6);
    show();
    raise();
    m_ui->PerMulFin->setFocus(Qt::OtherFocusReason);
}

void OrderCascadePanel::reopenList()
{
    try {
        // When the read throws, m_rows is not assigned, so the vector and the grid still describe
        // the same steps.
        m_rows = CascadeDiscounts(m_dm, m_pedido).orderRows();
    } catch (const DbError &) {
        return; // the list shows what it held
    }
    showCascadeSteps(m_ui->GridPerMulFin, m_rows);
}

void OrderCascadePanel::GravaPerMulFinClick()
{
    const std::optional<double> percent = typedStepPercent(m_ui->PerMulFin->text());
    // Text that gives no percentage writes nothing and stays in the field to be corrected.
    if (percent) {
        try {
            CascadeDiscounts(m_dm, m_pedido).addOrderPercent(*percent);
            if (changed)
                changed();
        } catch (const PostedItemsRefusal &refusal) {
            MostraMensagem(refusal.message());
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
        // Runs after a success and after a caught failure alike, so the list is read from the
        // database in both cases.
        reopenList();
        m_ui->PerMulFin->clear(); // the step is in the list: the field waits for the next
    }
    m_ui->PerMulFin->setFocus(Qt::OtherFocusReason);
}

void OrderCascadePanel::DeletaPerMulFinClick()
{
    // Nothing to delete, or a failure, ends the step without a message.
    const int row = m_ui->GridPerMulFin->currentRow();
    // currentRow() is -1 when no row is chosen. The upper bound keeps the index within m_rows
    // should the grid hold more rows than the vector.
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    try {
        CascadeDiscounts(m_dm, m_pedido).deleteOrderRow(m_rows[static_cast<size_t>(row)].seq);
    } catch (const PostedItemsRefusal &refusal) {
        MostraMensagem(refusal.message());
        return;
    } catch (const DbError &) {
        return;
    }
    // Both handlers above return, so the list is read again and the owner told only after a delete
    // that did not throw.
    reopenList();
    if (changed)
        changed();
}

void OrderCascadePanel::SaiTelaPerMulFinClick()
{
    // The focus moves on before the panel hides, so it does not wander through the screen.
    if (left)
        left();
    hide();
}

bool OrderCascadePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->PerMulFin && event->type() == QEvent::FocusIn) {
        // The event is not consumed: it goes on to the field and to the other filter after the
        // list has been read.
        reopenList();
    } else if (watched == m_ui->GravaPerMulFin && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Esc on the save button goes one step back to the percentage; a second Esc there closes
        // the panel.
        m_ui->PerMulFin->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace repquib
