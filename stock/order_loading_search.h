#pragma once

#include "order_query/order_search.h"

namespace repquib {

// The order loading window's search: the orders of the period and filters as the order
// query window finds them, except those whose latest order-list row (highest ID of
// NOMECARGAPEDIDOS) names an effectuated load; an order never loaded, or whose latest
// load is open or gone, is listed. Mark " ", or "C" for an order whose CANCELADO is
// greater than 3; REPRESENTADA the manufacturer's name.
PesquisaPedidosParametros pesquisaOrdemCarga(const FiltroConsultaPedidos &filtro);

// The columns of the order loading window's grid.
QList<ListaPedidos::Coluna> colunasOrdemCarga();

} // namespace repquib
