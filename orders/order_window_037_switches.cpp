/*
 * Connects the order window's switch boxes and adjustment panel to their handlers, and tells the
 * shared key helper what each entry field accepts and where focus goes back to. A click on a
 * switch is written to the database first; the record that comes back then replaces Par for the
 * computer's switches or ParEmp for the manufacturer's. When the write throws, that member keeps
 * its old value, and the boxes are set from it again. The lambdas hold plain widget pointers, so
 * the screens and panels must exist before the two bind methods run.
 */
#include "orders/order_window_037.h"
#include "orders/order_window_037_texts.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/manufacturer_flags.h"
#include "orders/order_field_keys.h"
#include "orders/order_header_fields.h"
#include "orders/order_switches.h"
#include "platform/error_dialog.h"

#include "ui_order_adjustments_panel_037.h"
#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"
#include "ui_order_items_screen_037.h"
#include "ui_order_switches_panel_037.h"

#include <QStackedWidget>

namespace repquib {

using namespace order_window_texts;

void TRepForDet037::bindSwitches()
{
    connect(m_items->SpeedButton21, &QPushButton::clicked, this, [this] {
        // Sai stays at 999 for as long as the adjustment panel is open; the closing button sets it
        // back to 0.
        Sai = 999;
        TelaAjuste->adjustSize();
        TelaAjuste->move(10, 2);
        TelaAjuste->show();
        // The panel may share its parent with widgets stacked above it, so showing it alone would
        // not guarantee that it is in front.
        TelaAjuste->raise();
    });
    connect(m_switches->SpeedButton24, &QPushButton::clicked, this, [this] {
        TelaAjuste->hide();
        // A widget that already has focus gets no new focus-in event, so the detour through DesP
        // makes COD_DA_FABRICA receive one. Sai is reset only afterwards, so handlers run by these
        // focus changes still see 999.
        m_items->DesP->setFocus(Qt::OtherFocusReason);
        m_items->COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
        Sai = 0;
    });
    // The signal is clicked, which setChecked does not emit, so a handler can put a box back
    // without calling itself again.
    for (QCheckBox *box : {m_switches->Limpar, m_switches->Verificar, m_switches->PreAnt, m_switches->CalDes,
                           m_switches->St})
        connect(box, &QCheckBox::clicked, this, [this, box] { computerSwitchClicked(box); });
    for (QCheckBox *box : {m_adjustments->IncItens, m_adjustments->SI, m_adjustments->SB})
        connect(box, &QCheckBox::clicked, this, [this, box] { manufacturerSwitchClicked(box); });
}

void TRepForDet037::bindFieldKeys()
{
    using Accepts = OrderFieldKeys::Accepts;
    m_keys = new OrderFieldKeys(this);
    // Key2 keeps the last key typed; the focus handlers of the terms compare it with Esc and F2 to
    // tell how a field was left.
    m_keys->keyTyped = [this](int key) { Key2 = key; };
    m_keys->doubleClicked = [this] { MostraTeclado(); };
    // Builds the step back to an earlier field. Visibility and enabled state are tested when the
    // step runs, not when it is bound: from CodigoVendedor focus goes to CodigoFornecedor, or to
    // DataPedido while the former is hidden or disabled. With no alternative, focus stays where it
    // is.
    auto back = [](QWidget *target, QWidget *alternative = nullptr) {
        return [target, alternative] {
            if (target->isVisible() && target->isEnabled())
                target->setFocus(Qt::BacktabFocusReason);
            else if (alternative)
                alternative->setFocus(Qt::BacktabFocusReason);
        };
    };
    Ui::OrderHeaderScreen037 &h = *m_header;
    m_keys->add(h.CodigoVendedor, {Accepts::Digits, back(h.CodigoFornecedor, h.DataPedido), {}});
    m_keys->add(h.DataEntrega, {Accepts::Any, back(h.CodigoVendedor), {}});
    m_keys->add(h.DataEntregaD, {Accepts::Digits, [this] {
                                     // Set before the focus moves, because the field's focus-out
                                     // handler reads it to skip the quick header chain.
                                     m_escInDataEntregaD = true;
                                     m_header->CodigoVendedor->setFocus(Qt::BacktabFocusReason);
                                 }, {}});
    m_keys->add(h.Comprador, {Accepts::Any, back(h.DataEntrega, h.DataEntregaD), {}});
    m_keys->add(h.OrdCom, {Accepts::Any, back(h.Comprador), {}});
    m_keys->add(h.PedidoRep, {Accepts::Any, back(h.OrdCom), {}});
    m_keys->add(h.CondicaoPagamento, {Accepts::Any, back(h.PedidoRep), {}});
    m_keys->add(h.Referencia, {Accepts::Any, back(h.CondicaoPagamento), {}});
    m_keys->add(h.ValTotPed, {Accepts::Values, back(h.Referencia), {}});
    m_keys->add(h.Colecao, {Accepts::Any, [this] {
                                // ParEmp is read at the moment of going back, so the choice
                                // between the two forecast fields follows the manufacturer then
                                // loaded.
                                QWidget *target = ManufacturerFlags(ParEmp).forecastIsDate() ? m_header->DataEntregaD
                                                                                 : m_header->DataEntrega;
                                target->setFocus(Qt::BacktabFocusReason);
                            }, {}});
    Ui::OrderFinalScreen037 &f = *m_final;
    const QColor window = palette().color(QPalette::Base);
    m_keys->add(f.CodTra, {Accepts::Digits, back(f.VALDESDIG), window});
    m_keys->add(f.Frete, {Accepts::Any, back(f.CodTra), window});
    m_keys->add(f.CodTraRed, {Accepts::Digits, back(f.Frete), window});
    m_keys->add(f.CondicaoPagamentoFinal, {Accepts::Any, back(f.CodTraRed), window});
    m_keys->add(f.ForPag, {Accepts::Any, back(f.CondicaoPagamentoFinal), window});
    Ui::OrderItemsScreen037 &i = *m_items;
    m_keys->add(i.DesP, {Accepts::Any, back(i.COD_DA_FABRICA), {}});
    m_keys->add(i.ReferenciaItem, {Accepts::Any, back(i.DesP), {}});
    m_keys->add(i.CorP, {Accepts::Any, back(i.DesP), {}});
    QLineEdit *sizes[] = {i.T1, i.T2, i.T3, i.T4, i.T5, i.T6, i.T7, i.T8, i.T9, i.T10, i.T11, i.T12, i.T13, i.T14, i.T15};
    m_keys->add(i.T1, {Accepts::Values, back(i.ReferenciaItem), {}});
    // T1 is bound above with its own rule, so the loop starts at T2: n = 1 goes back to T1, and n
    // = 14, which is T15, goes back to T14.
    for (int n = 1; n < 15; ++n)
        m_keys->add(sizes[n], {Accepts::Digits, back(sizes[n - 1]), {}});
    // Going back from the unit jumps to the first size and not through all fifteen.
    m_keys->add(i.Unidade, {Accepts::Any, back(i.T1), {}});
    m_keys->add(i.ValDig, {Accepts::Values, back(i.Unidade), {}});
    m_keys->add(i.SubTri, {Accepts::Values, back(i.ValDig), {}});
    m_keys->add(i.Desconto, {Accepts::Values, back(i.SubTri), {}});
    m_keys->add(i.ValDes, {Accepts::Values, back(i.Desconto), {}});
}

void TRepForDet037::restoreManufacturerSwitches()
{
    // While SaiCheck is 999, manufacturerSwitchClicked returns at once. The previous value is put
    // back rather than a fixed one, so a caller that had already set 999 keeps its guard.
    const int saved = SaiCheck;
    SaiCheck = 999;
    m_adjustments->IncItens->setChecked(manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::IncItens));
    m_adjustments->SI->setChecked(manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::SI));
    m_adjustments->SB->setChecked(manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::SB));
    SaiCheck = saved;
}

void TRepForDet037::computerSwitchClicked(QCheckBox *box)
{
    const std::pair<QCheckBox *, ComputerSwitch> boxes[] = {
        {m_switches->Limpar, ComputerSwitch::Limpar}, {m_switches->Verificar, ComputerSwitch::Verificar},
        {m_switches->PreAnt, ComputerSwitch::PreAnt}, {m_switches->CalDes, ComputerSwitch::CalDes},
        {m_switches->St, ComputerSwitch::St}};
    // Each box stands once in the table, so a click stores at most one switch; a box outside the
    // table stores nothing.
    for (const auto &[candidate, which] : boxes) {
        if (candidate != box)
            continue;
        try {
            // The box has already changed when clicked arrives, so isChecked is the wanted state.
            // A throw skips the assignment, and Par still describes what is stored.
            Par = storeComputerSwitch(dm(), which, box->isChecked());
        } catch (const DbError &error) {
            // Not stored: the box shows the switch as it stands.
            box->setChecked(computerSwitchChecked(Par, which));
            showErrorDialog(error.message());
        }
    }
}

void TRepForDet037::manufacturerSwitchClicked(QCheckBox *box)
{
    if (SaiCheck == 999)
        return;
    int code = 0;
    // The switch is stored under the code typed in the header. Without a readable, non-zero code
    // there is no manufacturer to store it for, and the box that Qt has already flipped must be
    // put back.
    if (!readInteger(m_header->CodigoFornecedor->text(), code) || code == 0) {
        MostraMensagem(0, QStringLiteral("CÓDIGO REPRESENTADA INVÁLIDO!!!! "));
        restoreManufacturerSwitches();
        return;
    }
    // SB is the fallback branch, which holds because bindSwitches connects just these three boxes;
    // a fourth would need its own case here.
    const ManufacturerSwitch which = box == m_adjustments->IncItens ? ManufacturerSwitch::IncItens
                                     : box == m_adjustments->SI     ? ManufacturerSwitch::SI
                                                                    : ManufacturerSwitch::SB;
    try {
        ParEmp = storeManufacturerSwitch(dm(), code, which, box->isChecked());
    } catch (const DbError &error) {
        // Not stored: the boxes show the switches as they stand.
        restoreManufacturerSwitches();
        showErrorDialog(error.message());
    }
}

} // namespace repquib
