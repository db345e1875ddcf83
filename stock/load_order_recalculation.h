#pragma once

#include "orders/order_recalculation.h"

#include <QHash>
#include <QString>

namespace repquib {

class TDMTab;

// The recalculation of an order after its items took the quantities of a load
// (RecalculaPedido): the totals of the order header (CAPPED VALORPEDIDO, TOTIPI,
// TOTSUBTRI, TOTDES, DESMUL, QTDTOTAL) from its stored items, their cascades and the
// order's cascade. The items keep their stored prices, line totals and texts.
//
// Per item, at its typed price V (four decimals) and quantity Q: the percentage
// discount, the item cascade (each step on the net price) and the order cascade (each
// step on what the previous left) enter the discount total only; the value discount
// per unit lowers both the discount total and the order value. The order value counts
// the net price plus IPI and tax substitution, or the typed price plus taxes when the
// manufacturer's flag 15 is "1". A manufacturer without a flag row gets one of seventy
// "0". The header then keeps the order's figures (orders/order_figures_store.h), worked out
// from those sums and the items at their new quantities: the value, discount and taxes its
// printouts print. Writes inside the transactions the caller holds; throws DbError.
class RecalculoPedidoCarga {
public:
    explicit RecalculoPedidoCarga(TDMTab &dm) : m_dm(dm) {}

    OrderTotals RecalculaPedido(int pedido);

private:
    QString flagsDe(int fornecedor);

    TDMTab &m_dm;
    QHash<int, QString> m_flags; // read once per manufacturer
};

} // namespace repquib
