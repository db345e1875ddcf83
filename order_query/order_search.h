#pragma once

#include "order_query/order_list.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace repquib {

class SharedQuery;
class TDMTab;

// One statement of an order search, run on the shared QCapPed, and which of its rows
// are listed (all when `lista` is empty).
struct PassoPesquisa {
    QStringList sql;
    QVariantMap parametros;
    std::function<bool(const SharedQuery &capPed)> lista;
};

// What a list window's search runs: its statements in order, the single-row lookups of
// the client and the manufacturer (a statement with the parameter :Codigo, run on the
// shared QCli and QRep), and the window's own fields of a row (mark and names), set
// after the common ones have been copied from the order.
struct PesquisaPedidosParametros {
    QList<PassoPesquisa> passos;
    QStringList sqlCliente;
    QStringList sqlRepresentada;
    std::function<void(PedidoListado &row, const SharedQuery &capPed, const SharedQuery &cliente,
                       const SharedQuery &representada)>
        preenche;
    // Called before each listed order (the window shows its number and repaints).
    std::function<void(int pedido)> progresso;
};

// A column of the current row; null when the statement has no such column or no row.
QVariant campo(const SharedQuery &query, const QString &nome);
// The order's text cut to a list field's width.
QString cortado(const QVariant &value, int largura);

// A list row of the order on the current row of `cap` (the statement's columns, or
// null fields), with CLIENTE the NOME of the client's current row and the mark " ".
PedidoListado linhaDoPedido(const SharedQuery &cap, const SharedQuery &cliente);

// The search of the list windows (PesquisaPedidos): empties the list, runs each
// statement, and for each row it lists looks its client and manufacturer up and adds
// a row: PEDIDO, PEDIDOVENDEDOR, CondicaoPagamento, DataPedido, DataEntrega, DesMul,
// ValorPedido, DataProgramacao, CODIGOREP, Qtd, the invoicing figures (ValorEntregue,
// SaldoPedido, TotIpi, TotSubTri, PerComRep, CodigoVendedor) as far as the statement
// selects them, and CLIENTE (the client's NOME), then the window's own fields. A null code or date leaves its field empty.
// Ends on the last row. Throws DbError; the rows added until then stay listed.
void PesquisaPedidos(TDMTab &dm, ListaPedidos &lista, const PesquisaPedidosParametros &parametros);

// The orders whose date column `coluna` lies in the period (both days included), narrowed by
// client and manufacturer when set: "SELECT * FROM CAPPED" with the client, the manufacturer
// and the period conditions in that order, as the sending windows write them, every value bound.
PassoPesquisa pedidosDoPeriodo(const QString &coluna, const QDate &de, const QDate &ate, int codCliFil, int codRep);

// The period and filters of the order query window.
struct FiltroConsultaPedidos {
    QDate DatPedIni;
    QDate DatPedFin;
    int CodCliFil = 0;
    int CodRep = 0;
    int CodVenFil = 0;
};

// The order query window's search: the orders whose order date lies in the period,
// narrowed by client, manufacturer and sales person; mark " ", or "C" for an order
// whose CANCELADO is greater than 3; REPRESENTADA the client's trade name.
PesquisaPedidosParametros pesquisaConsultaPedidos(const FiltroConsultaPedidos &filtro);

// The columns of the order query window's grid.
QList<ListaPedidos::Coluna> colunasConsultaPedidos();

} // namespace repquib
