#pragma once

#include "order_query/order_list.h"
#include "order_query/order_search.h"

#include <QDate>

namespace repquib {

// The period and filters of the dispatch window.
struct FiltroEnvioPedidos {
    QDate DatPedIni;
    QDate DatPedFin;
    int CodCliFil = 0;
    int CodRep = 0;
    // ComputerFlags position 65 on: every order of the period by its order date.
    bool ignoraProgramacao = false;
};

// Whether the order on the query is cancelled (CANCELADO above 3 or BORDERO 3).
bool pedidoCancelado(const SharedQuery &capPed);

// The dispatch window's search: the orders without a programmed date whose order date
// lies in the period and the programmed orders whose programmed date does (with
// position 65 on, every order by its order date), narrowed by client and manufacturer.
// An order is preselected ("X") unless it was sent (BORDERO 2) or is worth 0 (" ");
// a cancelled order is listed as "C" and can never be selected. REPRESENTADA is the
// manufacturer's name.
PesquisaPedidosParametros pesquisaEnvioPedidos(const FiltroEnvioPedidos &filtro);

// The columns of the dispatch window's grid.
QList<ListaPedidos::Coluna> colunasEnvioPedidos();

} // namespace repquib
