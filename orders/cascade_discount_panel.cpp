/*
 * Lets the user view, extend and shorten one list of discount steps, either the item's own or the
 * template, as chosen by m_mode. Adding and deleting go through CascadeDiscounts, after which
 * reopenList reads the list back into m_itemRows or m_templateRows and redraws the grid from it.
 * The delete methods depend on that match, since they use the grid's current row as an index into
 * those vectors. The surrounding screen is reached through std::function members, each of which
 * may be unset and is tested before it is called.
 */
#include "orders/cascade_discount_panel.h"

#include "data/db_error.h"
#include "orders/cascade_step_grid.h"
#include "orders/money_text.h"
#include "orders/order_field_keys.h"
#include "orders/posted_items.h"
#include "platform/error_dialog.h"
#include "ui/template/message_window.h"
#include "ui_cascade_discount_panel_037.h"

#include <QKeyEvent>

namespace repquib {

namespace {

const QString kEmptyTemplate = QStringLiteral("Não há desconto para eliminar");

} // namespace

CascadeDiscountPanel::CascadeDiscountPanel(TDMTab &dm, QWidget *parent)
    : QFrame(parent), m_dm(dm), m_ui(std::make_unique<Ui::CascadeDiscountPanel037>())
{
    m_ui->setupUi(this);
    setStyleSheet(QStringLiteral("QFrame#TelaPerMul { background-color: rgb(226, 226, 226); } "
                                 "QLabel#TituloPerMul { font-size: 14pt; font-weight: bold; }"));
    prepareCascadeGrid(m_ui->GridPerMul);

    // The percentage takes digits and the comma; Enter goes on to "Grava".
    m_keys = new OrderFieldKeys(this);
    m_keys->add(m_ui->PerMul, {OrderFieldKeys::Accepts::Values, [this] { SpeedButton14Click(); }, QColor(Qt::white)});
    // The panel's own keyTyped is looked up at each key, not copied here, so the owner can set it
    // after the panel is built. The same holds for keyboardWanted below.
    m_keys->keyTyped = [this](int key) {
        if (keyTyped)
            keyTyped(key);
    };
    m_keys->doubleClicked = [this] {
        if (keyboardWanted)
            keyboardWanted();
    };
    m_ui->PerMul->installEventFilter(this);
    m_ui->Button25->installEventFilter(this);

    connect(m_ui->Button25, &QPushButton::clicked, this, &CascadeDiscountPanel::Button25Click);
    connect(m_ui->SpeedButton15, &QPushButton::clicked, this, &CascadeDiscountPanel::SpeedButton15Click);
    connect(m_ui->SpeedButton14, &QPushButton::clicked, this, &CascadeDiscountPanel::SpeedButton14Click);
    adjustSize();
    hide();
}

CascadeDiscountPanel::~CascadeDiscountPanel() = default;

QLineEdit *CascadeDiscountPanel::PerMul() const
{
    return m_ui->PerMul;
}

// With no itemUnderEntry set, the result is an empty item: order 0 and blank product and colour.
CascadeDiscountPanel::ItemUnderEntry CascadeDiscountPanel::item() const
{
    return itemUnderEntry ? itemUnderEntry() : ItemUnderEntry{};
}

void CascadeDiscountPanel::open(Mode mode)
{
    // The mode comes before reopenList, which picks its source by it. Focus comes last: if the
    // field did not have it yet, the FocusIn event makes eventFilter read the list once more.
    m_mode = mode;
    m_ui->TituloPerMul->setText(mode == Mode::Item ? QStringLiteral("Desc.mult.")
                                                   : QStringLiteral("Desc.mult.para todos"));
    reopenList();
    move(10, 6);
    show();
    raise();
    m_ui->PerMul->setFocus(Qt::OtherFocusReason);
}

void CascadeDiscountPanel::reopenList()
{
    std::vector<SeqPercent> shown;
    try {
        if (m_mode == Mode::Item) {
            const ItemUnderEntry entry = item();
            // The vector is replaced only after itemRows has returned, so a DbError leaves both
            // the rows and the grid as they were.
            m_itemRows = CascadeDiscounts(m_dm, entry.pedido).itemRows(entry.product, entry.colour);
            for (const PerMulRow &row : m_itemRows)
                shown.push_back({row.seq, row.percentual});
        } else {
            m_templateRows = CascadeDiscounts(m_dm, 0).templateRows();
            shown = m_templateRows;
        }
    } catch (const DbError &) {
        return; // the list shows what it held
    }
    showCascadeSteps(m_ui->GridPerMul, shown);
}

void CascadeDiscountPanel::Button25Click()
{
    const std::optional<double> percent = typedStepPercent(m_ui->PerMul->text());
    // This tests for a value being present, not for its size: a typed 0 that typedStepPercent
    // accepts is still added. Empty or refused text skips the block and stays in the field to be
    // corrected.
    if (percent) {
        try {
            if (m_mode == Mode::Item) {
                addItemStep(*percent);
            } else {
                CascadeDiscounts(m_dm, 0).addTemplatePercent(*percent);
                if (templateChanged)
                    templateChanged();
            }
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
        reopenList();
        m_ui->PerMul->clear(); // the step is in the list: the field waits for the next
    }
    m_ui->PerMul->setFocus(Qt::OtherFocusReason);
}

// A DbError from addItemPercent passes up to Button25Click, so no callback reports a step that was
// not stored. The item is read once, so the step and the colour notice concern the same colour.
void CascadeDiscountPanel::addItemStep(double percent)
{
    const ItemUnderEntry entry = item();
    const bool reachedSavedItem = CascadeDiscounts(m_dm, entry.pedido).addItemPercent(entry.product, entry.colour, percent);
    if (reachedSavedItem && savedItemStepsChanged)
        savedItemStepsChanged();
    if (const QString notice = sentDiscountColourNotice(entry.colour); !notice.isEmpty())
        MostraMensagem(notice);
    if (itemStepsPending)
        itemStepsPending(true);
    if (calculateItem)
        calculateItem();
}

void CascadeDiscountPanel::SpeedButton15Click()
{
    // currentRow is -1 when no cell is current; both delete methods check for that before
    // indexing.
    const int row = m_ui->GridPerMul->currentRow();
    if (m_mode == Mode::Item)
        deleteItemStep(row);
    else
        deleteTemplateStep(row);
}

void CascadeDiscountPanel::deleteItemStep(int row)
{
    // Nothing to delete, or a failure, ends the step without a message.
    if (row < 0 || row >= static_cast<int>(m_itemRows.size()))
        return;
    const PerMulRow step = m_itemRows[static_cast<size_t>(row)];
    bool reachedSavedItem = false;
    try {
        // The order number comes from the row itself instead of a new call to item(), so it is the
        // one read along with the step. A refusal or failure returns before reopenList, and the
        // list stays as shown.
        reachedSavedItem = CascadeDiscounts(m_dm, step.pedido).deleteItemRow(step);
    } catch (const PostedItemsRefusal &refusal) {
        MostraMensagem(refusal.message());
        return;
    } catch (const DbError &) {
        return;
    }
    // The list must be read again before the emptiness test. With a single step, m_itemRows still
    // holds 1 row after the delete; the new read brings it to 0, and only then is
    // itemStepsPending(false) sent.
    reopenList();
    if (m_itemRows.empty() && itemStepsPending)
        itemStepsPending(false);
    if (reachedSavedItem && savedItemStepsChanged)
        savedItemStepsChanged();
    if (calculateItem)
        calculateItem();
}

void CascadeDiscountPanel::deleteTemplateStep(int row)
{
    // Covers both an empty list and no current row.
    if (row < 0 || row >= static_cast<int>(m_templateRows.size())) {
        showErrorDialog(kEmptyTemplate);
        return;
    }
    try {
        // The step is deleted by its seq, not by its place in the list: if the rows carry seq 1
        // and 3, choosing row 1 deletes seq 3.
        CascadeDiscounts(m_dm, 0).deleteTemplateRow(m_templateRows[static_cast<size_t>(row)].seq);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    reopenList();
    if (templateChanged)
        templateChanged();
}

void CascadeDiscountPanel::SpeedButton14Click()
{
    // The focus moves on before the panel hides, so it does not wander through the screen.
    if (left)
        left(m_mode);
    hide();
}

bool CascadeDiscountPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->PerMul && event->type() == QEvent::FocusIn) {
        // The event is not consumed, so the field still gets its normal focus handling from the
        // call at the end.
        reopenList();
    } else if (watched == m_ui->Button25 && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Esc on the button only steps back to the percentage field. Returning true stops the key
        // here, so the same press does nothing further.
        m_ui->PerMul->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace repquib
