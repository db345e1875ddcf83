// The commission split of the order, from the final screen.
#include "orders/order_window_037.h"

#include "data/db_error.h"
#include "orders/commission_split.h"
#include "orders/commission_split_panel.h"
#include "ui_order_final_screen_037.h"

#include <QPushButton>

namespace repquib {

// Opens the commission split of a stored order beside its button and saves the shares when the
// panel is left.
void TRepForDet037::bindCommissionSplit()
{
    TelRatCom = new CommissionSplitPanel(this);
    QPushButton *open = m_final->RateioComissao;
    // Removes the button's earlier click connections to this window, so that one click runs only
    // the handler below.
    disconnect(open, &QPushButton::clicked, this, nullptr);
    connect(open, &QPushButton::clicked, this, [this, open] {
        int pedido = 0;
        try {
            if (!readPedido(pedido) || !CommissionSplit(dm()).orderStored(pedido)) {
                MostraMensagem(0, QStringLiteral("NÃO HÁ PEDIDO PARA VISUALIZAR!!!!"));
                return;
            }
            const QPoint beside = open->mapTo(this, QPoint(open->width() + 50, 0));
            TelRatCom->open(CommissionSplit(dm()).load(pedido), beside);
            // Moved once more after opening, so that its width and height can be used to keep it
            // inside the window.
            TelRatCom->move(qBound(0, beside.x(), qMax(0, width() - TelRatCom->width())),
                            qBound(0, beside.y(), qMax(0, height() - TelRatCom->height())));
        } catch (const DbError &error) {
            MostraMensagem(0, error.message());
        }
    });
    TelRatCom->left = [this] {
        int pedido = 0;
        try {
            // Without a readable order number no save is tried; a save that returns false brings
            // the same message.
            if (!readPedido(pedido) || !CommissionSplit(dm()).save(pedido, TelRatCom->shares()))
                MostraMensagem(0, QStringLiteral("NÃO HÁ PEDIDO PARA VISUALIZAR!!!!"));
        } catch (const DbError &error) {
            MostraMensagem(0, error.message());
        }
        // Runs after a failed save too, so the focus reaches the order's remark either way.
        if (QWidget *obsPed = findChild<QWidget *>(QStringLiteral("ObsPed")))
            obsPed->setFocus(Qt::OtherFocusReason);
    };
}

} // namespace repquib
