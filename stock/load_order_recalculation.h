#pragma once

#include "orders/order_recalculation.h"

#include <QHash>
#include <QString>

namespace repquib {

class TDMTab;

// The recalculation of an order after its items took the quantities of a load
// (RecalculaPedido): the totals of the order header (CAPPED VALORPEDIDO, TOTIPI,
// TOTSUBTRI, TOTDES, DESMUL, QTDTOTAL) from its stored items at their new quantities and
// the order's cascade. The items keep their stored prices, line totals and texts.
//
// The taxes fall on the typed price V of each item: IPI and tax substitution per unit, to
// four decimals, times its quantity. The value and the discount are the order's figures
// (orders/order_figures.h), as the order window's calculation stores them and the printouts
// print them: the lines at their new quantities and stored unit prices, the order's cascade
// taken from them step by step to the cent (unless it lowered the prices already), the
// discount in value on the whole order; an order valued at its typed prices (the
// manufacturer's flag 15 "1") counts them with their taxes. An order with a posting keeps
// the value, discount and taxes it was posted with; an order without items gets all totals
// 0. A manufacturer without a flag row gets one of seventy "0". Writes inside the
// transactions the caller holds; throws DbError.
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
