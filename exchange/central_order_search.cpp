#include "exchange/central_order_search.h"

#include "data/shared_query.h"
#include "dispatch/dispatch_search.h"
#include "exchange/orders_from_central.h"
#include "orders/central_order_mark.h"

namespace repquib {

QString clienteExcluido(const QVariant &codigo)
{
    return QStringLiteral("CLIENTE %1 EXCLUÍDO DO CADASTRO").arg(codigo.isNull() ? QStringLiteral("?") : codigo.toString());
}

PesquisaPedidosParametros pesquisaEnvioCentral(const FiltroEnvioCentral &filtro)
{
    PassoPesquisa passo = pedidosDoPeriodo(QStringLiteral("DataPedido"), filtro.DatPedIni, filtro.DatPedFin,
                                           filtro.CodCliFil, filtro.CodRep);
    // An order of this computer has no sender's number, stored as 0 or left empty; an order the
    // central office sent here is its own already.
    passo.sql << QStringLiteral(" and ((PedidoVendedor = 0)  or (PedidoVendedor is null))");
    passo.sql << QStringLiteral(" and ") + notFromCentralCondition();

    PesquisaPedidosParametros parametros;
    parametros.passos = {passo};
    parametros.sqlCliente = {QStringLiteral("SELECT CODIGO, NOME FROM CLIENTE"), QStringLiteral(" WHERE CODIGO =  :Codigo")};
    parametros.sqlRepresentada = {QStringLiteral("SELECT CODIGO, NOME FROM REPRES"),
                                  QStringLiteral(" WHERE CODIGO =  :Codigo")};
    parametros.preenche = [](PedidoListado &row, const SharedQuery &cap, const SharedQuery &cliente,
                             const SharedQuery &representada) {
        row.REPRESENTADA = cortado(campo(representada, QStringLiteral("NOME")), 60);
        // Sent and cancelled orders come unmarked; either can still be marked by hand. The orders
        // of a deleted client cannot go (the package carries the client) and come unmarked, named
        // as such.
        const bool enviado = campo(cap, QStringLiteral("BORDERO")).toInt() == 2;
        const bool semCliente = campo(cliente, QStringLiteral("CODIGO")).isNull();
        if (semCliente)
            row.CLIENTE = clienteExcluido(campo(cap, QStringLiteral("CODIGOCLIENTE")));
        row.SEL = enviado || semCliente || pedidoCancelado(cap) ? QStringLiteral(" ") : QStringLiteral("X");
    };
    return parametros;
}

QList<ListaPedidos::Coluna> colunasEnvioCentral()
{
    using C = ListaPedidos::Campo;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The ten columns fit the list of a laptop's screen (1366 pixels), the order's value whole.
    return {{C::SEL, QStringLiteral("SEL"), 40, Qt::AlignCenter, QColor(Qt::red), true},
            {C::PEDIDO, QStringLiteral("PEDIDO"), 70, Qt::AlignCenter, {}, false},
            {C::DataPedido, QStringLiteral("DATA PEDIDO"), 100, left, {}, false},
            {C::REPRESENTADA, QStringLiteral("REPRESENTADA"), 185, left, {}, false},
            {C::CLIENTE, QStringLiteral("CLIENTE"), 240, left, {}, false},
            {C::CondicaoPagamento, QStringLiteral("CONDIÇÃO DE PAGAMENTO"), 186, left, {}, false},
            {C::DataEntrega, QStringLiteral("DATA ENTREGA"), 109, left, {}, false},
            {C::DesMul, QStringLiteral("DESCONTO MULT."), 120, left, {}, false},
            {C::Qtd, QStringLiteral("Qtd"), 60, right, {}, false},
            {C::ValorPedido, QStringLiteral("ValorPedido"), 100, right, {}, false}};
}

} // namespace repquib
