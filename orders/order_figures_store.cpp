/*
 * Works out an order's figures from its rows and writes four of them into its header, unless the
 * order keeps figures of its own.
 */
#include "orders/order_figures_store.h"

#include "data/statement.h"
#include "orders/order_figures_reading.h"
#include "orders/posted_figures.h"
#include "orders/sender_figures.h"

namespace repquib {

OrderFigures storeOrderFigures(FbConnection &main, int pedido, const ManufacturerFlags &flags)
{
    OrderFigures figures = workOutOrderFigures(main, pedido, flags);
    // The second call runs only when the first returns false; either one returning true skips the
    // update below.
    if (keepPostedFigures(main, pedido, figures) || keepStoredSenderFigures(main, pedido, figures))
        return figures;
    Statement(main, QStringLiteral("update CAPPED set VALORPEDIDO = ?, TOTDES = ?, TOTIPI = ?, TOTSUBTRI = ? "
                                   "where PEDIDO = ?"))
        .exec({figures.total, figures.discount, figures.ipi, figures.st, pedido});
    return figures;
}

} // namespace repquib
