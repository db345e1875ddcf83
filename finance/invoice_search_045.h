#pragma once

#include "order_query/order_search.h"

namespace repquib {

// The period and filters of the invoice-posting window's order list.
struct FiltroBaixaPedidos {
    QDate DatPedIni;
    QDate DatPedFin;
    int CodCliFil = 0;
    int CodRep = 0;
    bool NaoVis = true; // leave out the orders fully invoiced (balance 0, something delivered)
};

// The invoice-posting window's search: the orders dated in the period (both ends
// included), narrowed by client and manufacturer; REPRESENTADA the manufacturer's name.
PesquisaPedidosParametros pesquisaBaixaPedidos(const FiltroBaixaPedidos &filtro);

// The columns of its list, titled with their field names.
QList<ListaPedidos::Coluna> colunasBaixaPedidos();

} // namespace repquib
