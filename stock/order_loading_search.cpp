/*
 * Adapts the general order search to picking orders for a load. It takes the parameters built from
 * the user's filter, narrows the first search step to orders whose latest load is not effected,
 * and sets how a found row is completed. The column list for the grid is defined apart from the
 * search.
 */
#include "stock/order_loading_search.h"

#include "data/shared_query.h"

namespace repquib {

PesquisaPedidosParametros pesquisaOrdemCarga(const FiltroConsultaPedidos &filtro)
{
    PesquisaPedidosParametros parametros = pesquisaConsultaPedidos(filtro);
    PassoPesquisa &passo = parametros.passos.first();
    // Only the newest NOMECARGAPEDIDOS row of an order counts. An order in load 1 with EFETIVADO
    // 'S' and later in load 2 without it is listed; one whose latest load has 'S' is not. Orders
    // in no load pass as well.
    passo.sql << QStringLiteral(" AND not exists (select 1 from NOMECARGAPEDIDOS P where P.PEDIDO = CAPPED.PEDIDO"
                                " and P.ID = (select max(U.ID) from NOMECARGAPEDIDOS U where U.PEDIDO = CAPPED.PEDIDO)"
                                " and (select first 1 N.EFETIVADO from NOMECARGA N"
                                " where N.DESCRICAONOMECARGA = P.DESCRICAONOMECARGA order by N.ID) = :Efetivado)");
    // The key must match the :Efetivado placeholder above.
    passo.parametros.insert(QStringLiteral("Efetivado"), QStringLiteral("S"));
    parametros.sqlCliente = {QStringLiteral("SELECT CODIGO, NOME, Situacao FROM CLIENTE"),
                             QStringLiteral(" WHERE CODIGO =  :Codigo")};
    parametros.preenche = [](PedidoListado &row, const SharedQuery &cap, const SharedQuery &, const SharedQuery &rep) {
        // Orders with CANCELADO above 3 stay in the list, marked C: 4 is marked, 3 is not.
        if (campo(cap, QStringLiteral("CANCELADO")).toInt() > 3)
            row.SEL = QStringLiteral("C");
        row.REPRESENTADA = cortado(campo(rep, QStringLiteral("NOME")), 60);
    };
    return parametros;
}

// DesMul has width 0, unlike the other columns.
QList<ListaPedidos::Coluna> colunasOrdemCarga()
{
    using C = ListaPedidos::Campo;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {{C::SEL, QStringLiteral("SEL"), 40, Qt::AlignCenter, QColor(Qt::red), true},
            {C::PEDIDO, QStringLiteral("PEDIDO"), 80, right, {}, false},
            {C::PEDIDOVENDEDOR, QStringLiteral("PEDIDO VENDEDOR"), 150, right, {}, false},
            {C::DataPedido, QStringLiteral("DATA PEDIDO"), 110, left, {}, false},
            {C::DataProgramacao, QStringLiteral("DataProg"), 100, left, {}, false},
            {C::ValorPedido, QStringLiteral("VL.PEDIDO"), 110, right, {}, false},
            {C::REPRESENTADA, QStringLiteral("REPRESENTADA"), 185, left, {}, false},
            {C::CLIENTE, QStringLiteral("CLIENTE"), 242, left, {}, false},
            {C::CondicaoPagamento, QStringLiteral("CONDIÇÃO DE PAGAMENTO"), 186, left, {}, false},
            {C::DataEntrega, QStringLiteral("DATA ENTREGA"), 109, left, {}, false},
            {C::DesMul, QStringLiteral("DESCONTO MULT."), 0, left, {}, false}};
}

} // namespace repquib
