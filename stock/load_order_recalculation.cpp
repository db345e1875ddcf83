#include "stock/load_order_recalculation.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/manufacturer_flags.h"
#include "orders/sender_figures.h"

namespace repquib {

QString RecalculoPedidoCarga::flagsDe(int fornecedor)
{
    const auto found = m_flags.constFind(fornecedor);
    if (found != m_flags.constEnd())
        return *found;
    const QString flags = loadManufacturerFlags(m_dm, fornecedor);
    m_flags.insert(fornecedor, flags);
    return flags;
}

OrderTotals RecalculoPedidoCarga::RecalculaPedido(int pedido)
{
    Statement cabecalho(m_dm.DalmorQuib, QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = ?"));
    cabecalho.exec({pedido});
    if (!cabecalho.next())
        return {};
    // An order without a manufacturer counts with no switch on.
    const QString flags = cabecalho.isNull(0) ? ManufacturerFlags::blank() : flagsDe(cabecalho.value(0).toInt());
    cabecalho.close();
    // A load changes what was sent: an order that kept its sender's figures is worked out here.
    forgetSenderFigures(m_dm.DalmorQuib, pedido);
    return OrderRecalculation(m_dm).recalculateWithin(RecalculationInput::ofOrder(pedido, calculationSwitches(flags)));
}

} // namespace repquib
