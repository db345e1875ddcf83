#pragma once

#include "order_query/order_list.h"
#include "order_query/order_search.h"

#include <QDate>

namespace repquib {

// The period and filters of the windows that send orders to the central office.
struct FiltroEnvioCentral {
    QDate DatPedIni;
    QDate DatPedFin;
    int CodCliFil = 0;
    int CodRep = 0;
};

// What the list shows as the client of an order whose client was deleted.
QString clienteExcluido(const QVariant &codigo);

// Their search: the orders taken on this computer (PEDIDOVENDEDOR 0 or empty, with or
// without filters, and not received from the central office) whose order date lies in the
// period, narrowed by client and
// manufacturer; an order comes marked "X" unless it was sent (BORDERO 2) or cancelled
// (BORDERO 3, or CANCELADO above 3), which are listed " ", as are the orders of a client
// deleted with its orders kept, whose CLIENTE says so (clienteExcluido).
// REPRESENTADA is the manufacturer's name.
PesquisaPedidosParametros pesquisaEnvioCentral(const FiltroEnvioCentral &filtro);

// Their grid: SEL, PEDIDO, DATA PEDIDO, REPRESENTADA, CLIENTE, CONDIÇÃO DE PAGAMENTO,
// DATA ENTREGA, DESCONTO MULT., Qtd, ValorPedido.
QList<ListaPedidos::Coluna> colunasEnvioCentral();

} // namespace repquib
