// The item screen's size slots: built from the chosen product's sizes, the click
// counters of the size buttons and the item's total quantity.
#include "orders/order_window_037.h"

#include "data/db_error.h"
#include "orders/money_text.h"
#include "orders/order_item_state.h"
#include "orders/size_grid.h"

#include "ui_order_items_screen_037.h"

#include <QPushButton>

namespace repquib {

namespace {

// The position in this array is the slot number. It must match sizeButtons and the counters in WT,
// since one index addresses all three.
std::array<QLineEdit *, kSizeSlots> sizeBoxes(Ui::OrderItemsScreen037 &it)
{
    return {it.T1, it.T2, it.T3, it.T4, it.T5, it.T6, it.T7, it.T8, it.T9, it.T10, it.T11, it.T12, it.T13, it.T14, it.T15};
}

std::array<QPushButton *, kSizeSlots> sizeButtons(Ui::OrderItemsScreen037 &it)
{
    return {it.T1C, it.T2C, it.T3C, it.T4C, it.T5C, it.T6C, it.T7C, it.T8C,
            it.T9C, it.T10C, it.T11C, it.T12C, it.T13C, it.T14C, it.T15C};
}

} // namespace

// Loads the product's sizes and shows one button and box for each. It only shows slots and hides
// none, so hideSizeSlots has to run first or slots of a product with more sizes stay visible.
void TRepForDet037::MontaGradeTamanhos()
{
    if (!m_item->product)
        return;
    const auto boxes = sizeBoxes(*m_items);
    const auto buttons = sizeButtons(*m_items);
    try {
        const ProductRow &p = *m_item->product;
        bool linhaOk = false, classeOk = false, seqOk = false;
        const int linha = p.codLinha.toInt(&linhaOk);
        const int classe = p.codClasse.toInt(&classeOk);
        const int seq = p.seqUsuario.toInt(&seqOk);
        // Thrown only to reach the handler below, so unreadable codes and database errors give the
        // same message. The slots and counters are then left as they were.
        if (!linhaOk || !classeOk || !seqOk)
            throw DbError(QString());
        SizeGridCatalogue catalogue(dm());
        m_item->sizes = catalogue.productSizes(linha, classe, seq);
        const std::optional<int> grid = sizeGridNumber(p.seqTam);
        m_item->gridTitles = grid && !m_item->sizes.empty() ? catalogue.gridTitles(linha, *grid) : SlotTexts();
    } catch (const DbError &) {
        MostraMensagem(0, QStringLiteral("Erro ao montar a grade"));
        return;
    }
    m_item->SemGrade = m_item->sizes.empty() ? 0 : 1;
    const SlotTexts captions = slotCaptions(m_item->sizes);
    // A product without sizes still gets one slot for its quantity, and the screen's slots are the
    // upper limit: 0 sizes show 1, 6 show 6 and 20 show 15.
    const int shown = m_item->sizes.empty() ? 1 : std::min<int>(static_cast<int>(m_item->sizes.size()), kSizeSlots);
    for (int k = 0; k < shown; ++k) {
        buttons[k]->setText(captions[k]);
        buttons[k]->show();
        boxes[k]->show();
    }
    m_item->WT.fill(0);
}

void TRepForDet037::hideSizeSlots()
{
    for (QPushButton *button : sizeButtons(*m_items))
        button->hide();
    for (QLineEdit *box : sizeBoxes(*m_items))
        box->hide();
}

void TRepForDet037::sizeButtonClicked(int slot)
{
    QLineEdit *box = sizeBoxes(*m_items)[slot];
    box->setFocus(Qt::OtherFocusReason);
    double &counter = m_item->WT[slot];
    // Counts on from the slot's own counter, not from the text in the box, and then overwrites
    // that text.
    counter = clickedCounter(counter);
    box->setText(plainNumberText(counter));
    checkSizeInGrid(slot);
}

void TRepForDet037::checkSizeInGrid(int slot)
{
    if (verificarOn() || slot >= static_cast<int>(m_item->sizes.size()))
        return;
    QLineEdit *box = sizeBoxes(*m_items)[slot];
    const QString size = m_item->sizes[static_cast<std::size_t>(slot)].tamanho;
    // Objects only if the caption still shows this size, a quantity other than zero is entered and
    // the size lies outside the grid's titles.
    if (sizeButtons(*m_items)[slot]->text() != size || typedNumberOrZero(box->text()) == 0.0
        || !sizeOutsideGrid(m_item->sizes, size, m_item->gridTitles))
        return;
    MostraMensagem(0, sizeOutsideGridMessage(size));
    box->clear();
    // Cleared together with the box; otherwise the next click would count on from the refused
    // quantity.
    m_item->WT[slot] = 0;
    box->setFocus(Qt::OtherFocusReason);
}

void TRepForDet037::SomaQuantidades()
{
    SlotTexts captions;
    SlotTexts boxes;
    const auto buttons = sizeButtons(*m_items);
    const auto fields = sizeBoxes(*m_items);
    // Reads every slot, hidden ones too, so captions and boxes keep the same index as the slots.
    for (int k = 0; k < kSizeSlots; ++k) {
        captions[k] = buttons[k]->text();
        boxes[k] = fields[k]->text();
    }
    // The last argument is true for a product without sizes as well, whose single quantity has no
    // size to be matched with.
    m_item->QtdTot = totalQuantity(m_item->sizes, captions, boxes, verificarOn() || m_item->SemGrade == 0);
}

} // namespace repquib
