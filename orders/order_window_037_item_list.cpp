#include "orders/order_window_037.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "platform/error_dialog.h"
#include "ui/template/empty_mark.h"
#include "ui/template/window_catalog.h"

#include "ui_order_header_screen_037.h"

namespace repquib {

void TRepForDet037::ItensPedidoClick()
{
    if (NaoFazPag == 1) {
        MostraMensagem(0, QStringLiteral("VC DEVE FECHAR A TELA DE LANÇAMENTO DE REFERÊNCIAS"));
        return;
    }
    int pedido = 0;
    if (!readPedido(pedido))
        return;
    openWindow(40, {{QStringLiteral("Pedido"), pedido},
                    {QStringLiteral("CodRep"), m_header->CodigoFornecedor->text().toInt()}});
    // The list may have changed the items: the order needs its calculation again,
    // and the item screen shows them as they are now.
    SitPed = 999;
    AtualizaGradeItens();
    // Repriced by a price-table reference, the order holds that reference now: the
    // header shows it, so that the next save keeps it.
    try {
        reopenOrderQuery();
        const SharedQuery &cap = dm().QCapPed;
        if (cap.hasCurrentRow()) {
            const QVariant reference = cap.value(QStringLiteral("REFERENCIA"));
            showStoredText(m_header->Referencia, reference.isNull() ? QString() : SharedQuery::textOf(reference));
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

} // namespace repquib
