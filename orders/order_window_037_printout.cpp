/*
 * Hands the order to named operations through runOperation, each with a map of values read from
 * the window at the moment of the click. Preview and e-mail pass the same five values, while the
 * matrix print passes only the order number and the remark. Only the e-mail looks at what comes
 * back, to tidy the work area after a message was sent.
 */
#include "orders/order_window_037.h"

#include "ui/template/window_catalog.h"

#include "ui_order_adjustments_panel_037.h"
#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace repquib {

// Previews the order on screen in the layout chosen in the adjustment panel (preset
// from the manufacturer's layout type).
void TRepForDet037::VerPedClick()
{
    // With no layout chosen, QComboBox gives the index -1, which is passed on as it is.
    runOperation(QStringLiteral("VerPedClick"), {{QStringLiteral("SitPed"), SitPed},
                                                 {QStringLiteral("Cond"), Cond},
                                                 {QStringLiteral("Pedido"), m_header->Pedido->text()},
                                                 {QStringLiteral("CodigoFornecedor"), m_header->CodigoFornecedor->text()},
                                                 {QStringLiteral("TipRel"), m_adjustments->TipRel->currentIndex()}});
}

void TRepForDet037::EnviaEmailClick()
{
    const QVariantMap result = runOperation(QStringLiteral("EnviaEmailClick"),
                                            {{QStringLiteral("SitPed"), SitPed},
                                             {QStringLiteral("Cond"), Cond},
                                             {QStringLiteral("Pedido"), m_header->Pedido->text()},
                                             {QStringLiteral("CodigoFornecedor"), m_header->CodigoFornecedor->text()},
                                             {QStringLiteral("TipRel"), m_adjustments->TipRel->currentIndex()}});
    // A missing entry reads as false, so an empty result counts as not sent.
    if (!result.value(QStringLiteral("Enviou")).toBool())
        return;
    // The modal e-mail window may leave the work area's scroll bar drawn stale.
    if (QScrollBar *bar = ScrollBox1->horizontalScrollBar()) {
        // A step there and back makes the bar redraw: from 40 it goes to 41 and returns to 40.
        bar->setValue(bar->value() + 1);
        bar->setValue(bar->value() - 1);
    }
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TRepForDet037::ImpMatClick()
{
    int pedido = 0;
    // An unreadable number does not stop the print: the operation then gets 0.
    if (!readPedido(pedido))
        pedido = 0;
    // The remark comes from the screen, so text not yet saved is printed too.
    runOperation(QStringLiteral("ImprimeMatricial"),
                 {{QStringLiteral("Pedido"), pedido}, {QStringLiteral("ObsPed"), m_final->ObsPed->toPlainText()}});
}

} // namespace repquib
