#pragma once

#include "orders/order_recalculation.h"

#include <QHash>
#include <QString>

namespace repquib {

class TDMTab;

// The recalculation of an order after its items took the quantities of a load
// (RecalculaPedido): the order is calculated as the order window's "Calculo do pedido" calculates
// it (orders/order_working_out.h), by its manufacturer's switches, each item loaded counted with
// the pieces loaded: its line total is those pieces at its unit price, and the header's value,
// discount, taxes, cascade text and pieces follow. An order with a posting keeps the items and
// figures it was posted with. A manufacturer without a flag row gets one of seventy "0". Writes
// inside the transactions the caller holds; throws DbError.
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
