/*
 * Looks in CAPPED for one other order of the manufacturer with the same PedidoRep; the order's own
 * number is left out, so checking an order already stored does not find itself.
 */
#include "orders/pedido_rep_check.h"

#include "data/dmtab.h"
#include "data/statement.h"

namespace repquib {

bool pedidoRepExists(TDMTab &dm, const QString &pedidoRep, int codigoFornecedor, int pedido)
{
    Statement q(dm.DalmorQuib, QStringLiteral("select first 1 PEDIDO from CAPPED where PedidoRep = ? "
                                             "and  CodigoFornecedor = ? and PEDIDO <> ?"));
    return !q.scalar({pedidoRep, codigoFornecedor, pedido}).isNull();
}

} // namespace repquib
