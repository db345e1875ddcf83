/*
 * Describes the order search and the list columns of the invoice-posting window without running
 * anything itself. The filter becomes one step on CAPPED, made of SQL lines, bound values and an
 * optional row test, to which the client and manufacturer lookups are added. The two functions
 * share no state.
 */
#include "finance/invoice_search_045.h"

#include "data/shared_query.h"

namespace repquib {

PesquisaPedidosParametros pesquisaBaixaPedidos(const FiltroBaixaPedidos &filtro)
{
    PassoPesquisa passo;
    passo.sql = {QStringLiteral("SELECT * FROM CAPPED")};
    if (filtro.CodCliFil != 0) {
        passo.sql << QStringLiteral(" Where CodigoCliente = :CodCliFil");
        passo.parametros.insert(QStringLiteral("CodCliFil"), filtro.CodCliFil);
        // With both codes set, the manufacturer continues the client condition with "and"; alone,
        // it opens the WHERE clause itself.
        if (filtro.CodRep != 0)
            passo.sql << QStringLiteral(" and CodigoFornecedor  = :CodRep");
    } else if (filtro.CodRep != 0) {
        passo.sql << QStringLiteral(" Where CodigoFornecedor = :CodRep");
    }
    // Bound once for both branches above, and only when one of them has put :CodRep into the SQL.
    if (filtro.CodRep != 0)
        passo.parametros.insert(QStringLiteral("CodRep"), filtro.CodRep);
    // The period needs "and" after an earlier condition, otherwise it opens the clause. CodCliFil
    // 7 with CodRep 0 gives the client condition followed by "and DataPedido between".
    const bool filtered = filtro.CodCliFil != 0 || filtro.CodRep != 0;
    passo.sql << (filtered ? QStringLiteral(" and  DataPedido between :DatPedIni and :DatPedFin")
                           : QStringLiteral("where DataPedido between :DatPedIni and :DatPedFin"));
    passo.parametros.insert(QStringLiteral("DatPedIni"), filtro.DatPedIni);
    passo.parametros.insert(QStringLiteral("DatPedFin"), filtro.DatPedFin);
    if (filtro.NaoVis) {
        // True keeps the row. Balance 0 with 500 delivered is dropped; balance 0 with 0 delivered
        // stays, and so does balance 20 with 500 delivered. Nothing is captured, so the test does
        // not depend on filtro after the return.
        passo.lista = [](const SharedQuery &cap) {
            return !(campo(cap, QStringLiteral("SALDOPEDIDO")).toDouble() == 0
                     && campo(cap, QStringLiteral("VALORENTREGUE")).toDouble() != 0);
        };
    }

    PesquisaPedidosParametros parametros;
    parametros.passos = {passo};
    parametros.sqlCliente = {QStringLiteral("SELECT CODIGO, NOME FROM CLIENTE"), QStringLiteral(" WHERE CODIGO =  :Codigo")};
    parametros.sqlRepresentada = {QStringLiteral("SELECT CODIGO, NOME FROM REPRES"),
                                  QStringLiteral(" WHERE CODIGO =  :Codigo")};
    parametros.preenche = [](PedidoListado &row, const SharedQuery &, const SharedQuery &,
                             const SharedQuery &representada) {
        row.REPRESENTADA = cortado(campo(representada, QStringLiteral("NOME")), 60);
    };
    return parametros;
}

QList<ListaPedidos::Coluna> colunasBaixaPedidos()
{
    using C = ListaPedidos::Campo;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {{C::PEDIDO, QStringLiteral("PEDIDO"), 80, left, {}, false},
            {C::DataPedido, QStringLiteral("DataPedido"), 100, left, {}, false},
            {C::ValorPedido, QStringLiteral("ValorPedido"), 110, right, {}, false},
            {C::ValorEntregue, QStringLiteral("ValorEntregue"), 110, right, {}, false},
            {C::SaldoPedido, QStringLiteral("SaldoPedido"), 110, right, {}, false},
            {C::REPRESENTADA, QStringLiteral("REPRESENTADA"), 269, left, {}, false},
            {C::CLIENTE, QStringLiteral("CLIENTE"), 369, left, {}, false},
            {C::CondicaoPagamento, QStringLiteral("CondicaoPagamento"), 251, left, {}, false},
            {C::DataEntrega, QStringLiteral("DataEntrega"), 110, left, {}, false},
            {C::DesMul, QStringLiteral("DesMul"), 0, left, {}, false}};
}

} // namespace repquib
