/*
 * Builds the search behind the dispatch window and the columns of its grid. The period and filters
 * become one or two query steps over the same dates, next to the lookups of client and
 * manufacturer and a callback that completes each row and sets its mark. The cancellation test
 * used by that callback is also asked by the sending run before it prints an order, so the list
 * and the run share one rule.
 */
#include "dispatch/dispatch_search.h"

#include "data/shared_query.h"

namespace repquib {

namespace {

PassoPesquisa passo(const FiltroEnvioPedidos &filtro, const QString &coluna)
{
    return pedidosDoPeriodo(coluna, filtro.DatPedIni, filtro.DatPedFin, filtro.CodCliFil, filtro.CodRep);
}

bool programado(const SharedQuery &cap)
{
    return !campo(cap, QStringLiteral("DATAPROGRAMACAO")).isNull();
}

} // namespace

bool pedidoCancelado(const SharedQuery &capPed)
{
    // An empty field reads as 0 here and so does not cancel: CANCELADO 3 with BORDERO 2 is a live
    // order, CANCELADO 4 or BORDERO 3 is not. MarcaEnviado repeats this rule in SQL, so both must
    // change together.
    return campo(capPed, QStringLiteral("CANCELADO")).toInt() > 3 || campo(capPed, QStringLiteral("BORDERO")).toInt() == 3;
}

PesquisaPedidosParametros pesquisaEnvioPedidos(const FiltroEnvioPedidos &filtro)
{
    PesquisaPedidosParametros parametros;
    PassoPesquisa porPedido = passo(filtro, QStringLiteral("DataPedido"));
    if (filtro.ignoraProgramacao) {
        parametros.passos = {porPedido};
    } else {
        // The two steps split the orders by whether DATAPROGRAMACAO is null, so an order with both
        // dates in the period is not listed twice. For a period of 1 to 5 May, an order of 2 May
        // programmed for 20 May is refused here and lies outside the second step's dates.
        porPedido.lista = [](const SharedQuery &cap) { return !programado(cap); };
        PassoPesquisa porProgramacao = passo(filtro, QStringLiteral("DataProgramacao"));
        porProgramacao.lista = programado;
        parametros.passos = {porPedido, porProgramacao};
    }
    parametros.sqlCliente = {QStringLiteral("SELECT CODIGO, NOME, Situacao FROM CLIENTE"),
                             QStringLiteral(" WHERE CODIGO =  :Codigo")};
    parametros.sqlRepresentada = {QStringLiteral("SELECT CODIGO, NOME FROM REPRES"),
                                  QStringLiteral(" WHERE CODIGO =  :Codigo")};
    parametros.preenche = [](PedidoListado &row, const SharedQuery &cap, const SharedQuery &,
                             const SharedQuery &representada) {
        row.REPRESENTADA = cortado(campo(representada, QStringLiteral("NOME")), 60);
        // Cancellation is tested first, so a cancelled order worth 0 shows "C" and not a blank.
        // The value test reads row.ValorPedido, which must be filled before this callback runs.
        if (pedidoCancelado(cap))
            row.SEL = QStringLiteral("C");
        else if (campo(cap, QStringLiteral("BORDERO")).toInt() == 2 || row.ValorPedido == 0)
            row.SEL = QStringLiteral(" ");
        else
            row.SEL = QStringLiteral("X");
    };
    return parametros;
}

QList<ListaPedidos::Coluna> colunasEnvioPedidos()
{
    using C = ListaPedidos::Campo;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {{C::SEL, QStringLiteral("SEL"), 40, Qt::AlignCenter, {}, true},
            {C::PEDIDO, QStringLiteral("PEDIDO"), 80, right, {}, false},
            {C::DataPedido, QStringLiteral("DATA PEDIDO"), 110, left, {}, false},
            {C::DataProgramacao, QStringLiteral("Data Programacao"), 130, left, {}, false},
            {C::REPRESENTADA, QStringLiteral("REPRESENTADA"), 185, left, {}, false},
            {C::CLIENTE, QStringLiteral("CLIENTE"), 254, left, {}, false},
            {C::CondicaoPagamento, QStringLiteral("CONDIÇÃO DE PAGAMENTO"), 186, left, {}, false},
            {C::DataEntrega, QStringLiteral("DATA ENTREGA"), 109, left, {}, false},
            {C::DesMul, QStringLiteral("DESCONTO MULT."), 130, left, {}, false},
            {C::Qtd, QStringLiteral("Qtd"), 70, right, {}, false},
            {C::ValorPedido, QStringLiteral("ValorPedido"), 0, right, {}, false}};
}

} // namespace repquib
