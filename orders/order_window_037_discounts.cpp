// The cascading discounts of the order window: the item screen's panel on the
// steps of the item under entry or on the computer's template for new items, and
// the final screen's panel on the steps over the order's total.
#include "orders/order_window_037.h"

#include "data/db_error.h"
#include "orders/cascade_discount.h"
#include "orders/cascade_discount_panel.h"
#include "orders/order_cascade_panel.h"
#include "orders/order_item_state.h"
#include "ui/template/entry_colours.h"

#include "ui_order_final_screen_037.h"
#include "ui_order_items_screen_037.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace repquib {

void TRepForDet037::bindDiscounts()
{
    TelaPerMul = new CascadeDiscountPanel(dm(), m_screens->widget(1));
    TelaPerMul->itemUnderEntry = [this] {
        CascadeDiscountPanel::ItemUnderEntry entry;
        readPedido(entry.pedido);
        entry.product = m_items->COD_DA_FABRICA->text();
        entry.colour = m_items->CorP->text();
        return entry;
    };
    TelaPerMul->calculateItem = [this] {
        m_item->QtdTot = 0;
        CalculaItem();
    };
    TelaPerMul->itemStepsPending = [this](bool pending) { m_item->ConPerMul = pending ? 1 : 0; };
    TelaPerMul->savedItemStepsChanged = [this] { SitPed = 999; };
    TelaPerMul->templateChanged = [this] { MarcaPerMulTem(); };
    TelaPerMul->left = [this](CascadeDiscountPanel::Mode mode) {
        focusField(mode == CascadeDiscountPanel::Mode::Item ? m_items->Desconto : m_items->COD_DA_FABRICA);
    };
    TelaPerMul->keyTyped = [this](int key) { Key2 = key; };
    TelaPerMul->keyboardWanted = [this] { MostraTeclado(); };
    connect(m_items->SpeedButton13, &QToolButton::clicked, this, &TRepForDet037::SpeedButton13Click);
    connect(m_items->DesMulAll, &QToolButton::clicked, this, &TRepForDet037::DesMulAllClick);

    TelaPerMulFin = new OrderCascadePanel(dm(), m_screens->widget(2));
    // A changed cascade changes the order's totals: it waits for its calculation.
    TelaPerMulFin->changed = [this] { SitPed = 999; };
    TelaPerMulFin->left = [this] { m_final->ObsPed->setFocus(Qt::OtherFocusReason); };
    TelaPerMulFin->keyTyped = [this](int key) { Key2 = key; };
    QPushButton *desMulTotal = m_final->DesMulTotal;
    disconnect(desMulTotal, &QPushButton::clicked, this, nullptr);
    connect(desMulTotal, &QPushButton::clicked, this, &TRepForDet037::PerMulFinLClick);
}

void TRepForDet037::SpeedButton13Click()
{
    m_item->DesMulItem = static_cast<int>(CascadeDiscountPanel::Mode::Item);
    AbrePainelDescontos();
    m_item->QtdTot = 0;
    CalculaItem();
}

void TRepForDet037::DesMulAllClick()
{
    m_item->DesMulItem = static_cast<int>(CascadeDiscountPanel::Mode::Template);
    colourEntry(m_items->COD_DA_FABRICA, kIdleEntry);
    AbrePainelDescontos();
}

void TRepForDet037::AbrePainelDescontos()
{
    Sai = 999; // the code field is left by the window: no look-up
    TelaPerMul->open(static_cast<CascadeDiscountPanel::Mode>(m_item->DesMulItem));
}

void TRepForDet037::PerMulFinLClick()
{
    int pedido = 0;
    readPedido(pedido);
    QWidget *screen = m_screens->widget(2);
    TelaPerMulFin->open(pedido, m_final->ObsPed->mapTo(screen, QPoint(0, 0)).x());
}

void TRepForDet037::LimpaPerMulTem()
{
    try {
        CascadeDiscounts(dm(), 0).clearTemplate();
    } catch (const DbError &) {
        // The template stays; the next entry into the number field empties it.
    }
}

} // namespace repquib
