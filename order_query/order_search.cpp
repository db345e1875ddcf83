/*
 * Runs the order searches and turns database rows into list rows. A search is a set of steps, each
 * with its SQL and parameters; PesquisaPedidos runs them in turn on QCapPed, looks up the client
 * and the manufacturer of each accepted order, builds the row with linhaDoPedido and lets the
 * search's own preenche adjust it before it joins the list. The three queries belong to the data
 * module and are repositioned by a search. The remaining functions build steps, a complete search
 * and the grid columns for it.
 */
#include "order_query/order_search.h"

#include "data/dmtab.h"

namespace repquib {

namespace {

// Positions a lookup on one code; a null code finds nothing.
void procura(SharedQuery &query, const QStringList &sql, const QVariant &codigo)
{
    query.close();
    query.setSql(sql);
    // A null code is passed on as null, and in SQL a comparison with null matches no row. Other
    // values become whole numbers, so a code that arrives as the text "15" is looked up as 15.
    query.setParam(QStringLiteral("Codigo"), codigo.isNull() ? QVariant() : QVariant(codigo.toLongLong()));
    query.open();
    query.first();
}

// A null column becomes a null QDate, which is how DataProgramacao says that an order has no
// programmed date.
QDate data(const SharedQuery &query, const QString &nome)
{
    const QVariant value = campo(query, nome);
    return value.isNull() ? QDate() : value.toDate();
}

// Keeps "nothing stored" apart from a stored zero: null gives an empty optional, 0 gives 0.0.
std::optional<double> valorOpcional(const SharedQuery &query, const QString &nome)
{
    const QVariant value = campo(query, nome);
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

} // namespace

// Gives an empty value for a closed query, a query without a current row or a column that is not
// in the result. This lets one row builder serve searches with different column lists, but a
// misspelt column name also reads as empty instead of failing.
QVariant campo(const SharedQuery &query, const QString &nome)
{
    if (!query.isActive() || !query.hasCurrentRow() || query.fieldIndex(nome) < 0)
        return {};
    return query.value(nome);
}

QString cortado(const QVariant &value, int largura)
{
    // Cuts longer text to the field's width; shorter text is not padded.
    return SharedQuery::textOf(value).left(largura);
}

// Reads more columns than some searches select. With pesquisaConsultaPedidos, QTDTOTAL and
// SALDOPEDIDO are not in the result, so Qtd and SaldoPedido become 0, and TotIpi and TotSubTri
// stay missing. REPRESENTADA is not filled here but left to preenche.
PedidoListado linhaDoPedido(const SharedQuery &cap, const SharedQuery &cliente)
{
    PedidoListado pedido;
    pedido.PEDIDO = campo(cap, QStringLiteral("PEDIDO")).toInt();
    pedido.PEDIDOVENDEDOR = campo(cap, QStringLiteral("PEDIDOVENDEDOR"));
    pedido.CondicaoPagamento = cortado(campo(cap, QStringLiteral("CONDICAOPAGAMENTO")), 50);
    pedido.DataPedido = data(cap, QStringLiteral("DATAPEDIDO"));
    pedido.DataEntrega = cortado(campo(cap, QStringLiteral("DATAENTREGA")), 30);
    pedido.DesMul = cortado(campo(cap, QStringLiteral("DESMUL")), 80);
    pedido.ValorPedido = campo(cap, QStringLiteral("VALORPEDIDO")).toDouble();
    pedido.DataProgramacao = data(cap, QStringLiteral("DATAPROGRAMACAO"));
    pedido.CODIGOREP = campo(cap, QStringLiteral("CODIGOFORNECEDOR")).toInt();
    pedido.Qtd = campo(cap, QStringLiteral("QTDTOTAL")).toDouble();
    pedido.ValorEntregue = campo(cap, QStringLiteral("VALORENTREGUE")).toDouble();
    pedido.SaldoPedido = campo(cap, QStringLiteral("SALDOPEDIDO")).toDouble();
    pedido.TotIpi = valorOpcional(cap, QStringLiteral("TOTIPI"));
    pedido.TotSubTri = valorOpcional(cap, QStringLiteral("TOTSUBTRI"));
    pedido.PerComRep = campo(cap, QStringLiteral("PERCOMREP")).toDouble();
    pedido.CodigoVendedor = campo(cap, QStringLiteral("CODIGOVENDEDOR")).toInt();
    pedido.CLIENTE = cortado(campo(cliente, QStringLiteral("NOME")), 60);
    pedido.SEL = QStringLiteral(" ");
    return pedido;
}

void PesquisaPedidos(TDMTab &dm, ListaPedidos &lista, const PesquisaPedidosParametros &parametros)
{
    // Emptied first, so if a query throws later the list holds the rows found up to then and none
    // from the previous search.
    lista.limpa();
    SharedQuery &cap = dm.QCapPed;
    dm.QCli.clearFilter();
    for (const PassoPesquisa &passo : parametros.passos) {
        cap.close();
        cap.setSql(passo.sql);
        for (auto it = passo.parametros.cbegin(); it != passo.parametros.cend(); ++it)
            cap.setParam(it.key(), it.value());
        cap.open();
        for (bool row = cap.first(); row; row = cap.next()) {
            // A refused order is skipped before the progress call and the two lookups, so it costs
            // no further queries.
            if (passo.lista && !passo.lista(cap))
                continue;
            const int numero = campo(cap, QStringLiteral("PEDIDO")).toInt();
            // The callback runs in the middle of the walk, so it must not move or reopen QCapPed:
            // the lines below still read the current order from it.
            if (parametros.progresso)
                parametros.progresso(numero);
            // The lookups use queries of their own, so the position in QCapPed is kept for next().
            // They come before linhaDoPedido, which takes the client's name from QCli.
            procura(dm.QCli, parametros.sqlCliente, campo(cap, QStringLiteral("CODIGOCLIENTE")));
            procura(dm.QRep, parametros.sqlRepresentada, campo(cap, QStringLiteral("CODIGOFORNECEDOR")));
            PedidoListado pedido = linhaDoPedido(cap, dm.QCli);
            // Runs after the common fields are filled, so it can replace them, as the order query
            // does with SEL.
            if (parametros.preenche)
                parametros.preenche(pedido, cap, dm.QCli, dm.QRep);
            lista.acrescenta(pedido);
        }
    }
    // acrescenta makes the row it adds the current one, so the last arrival would stay current. If
    // 120 arrives before 105, the list would stand on 105; this moves it to 120.
    lista.ultima();
}

// The first condition opens with "where" and later ones with "and". With client 7 and no
// manufacturer the text is the client condition followed by "and" and the period; with neither,
// the period itself takes the "where". The name in coluna becomes part of the SQL text, as a
// column name cannot be a bound parameter, so it must name a column of CAPPED.
PassoPesquisa pedidosDoPeriodo(const QString &coluna, const QDate &de, const QDate &ate, int codCliFil, int codRep)
{
    PassoPesquisa p;
    p.sql << QStringLiteral("SELECT * FROM CAPPED");
    if (codCliFil != 0) {
        p.sql << QStringLiteral(" Where CodigoCliente = :CodCliFil");
        p.parametros.insert(QStringLiteral("CodCliFil"), codCliFil);
        if (codRep != 0)
            p.sql << QStringLiteral(" and CodigoFornecedor  = :CodRep");
    } else if (codRep != 0) {
        p.sql << QStringLiteral(" Where CodigoFornecedor = :CodRep");
    }
    // Both branches above use :CodRep, so its value is bound once here, and just when the
    // placeholder is in the text.
    if (codRep != 0)
        p.parametros.insert(QStringLiteral("CodRep"), codRep);
    const bool filtered = codCliFil != 0 || codRep != 0;
    p.sql << (filtered ? QStringLiteral(" and ") : QStringLiteral("where ")) + coluna
                 + QStringLiteral(" between :DatPedIni and :DatPedFin");
    // SQL's between includes both ends, so orders dated on the first or the last day are found.
    p.parametros.insert(QStringLiteral("DatPedIni"), de);
    p.parametros.insert(QStringLiteral("DatPedFin"), ate);
    return p;
}

PesquisaPedidosParametros pesquisaConsultaPedidos(const FiltroConsultaPedidos &filtro)
{
    // The period condition is present in every case, so the optional filters can simply be
    // appended with AND. Each value is inserted together with its condition, which keeps
    // placeholders and parameters matched.
    PassoPesquisa passo;
    passo.sql = {QStringLiteral("SELECT CANCELADO, SEL, PEDIDO, PEDIDOVENDEDOR,DATAPEDIDO, VALORPEDIDO, CODIGOFORNECEDOR, "
                                "CODIGOCLIENTE, CODIGOVENDEDOR, CONDICAOPAGAMENTO, DATAENTREGA, DATAPROGRAMACAO, DESMUL "
                                "FROM CAPPED"),
                 QStringLiteral("where DataPedido between :DatPedIni and :DatPedFin")};
    passo.parametros = {{QStringLiteral("DatPedIni"), filtro.DatPedIni}, {QStringLiteral("DatPedFin"), filtro.DatPedFin}};
    if (filtro.CodCliFil != 0) {
        passo.sql << QStringLiteral(" AND CodigoCliente = :CodCliFil");
        passo.parametros.insert(QStringLiteral("CodCliFil"), filtro.CodCliFil);
    }
    if (filtro.CodRep != 0) {
        passo.sql << QStringLiteral(" AND CodigoFornecedor = :CodRep");
        passo.parametros.insert(QStringLiteral("CodRep"), filtro.CodRep);
    }
    if (filtro.CodVenFil != 0) {
        passo.sql << QStringLiteral(" AND CodigoVendedor = :CodVenFil");
        passo.parametros.insert(QStringLiteral("CodVenFil"), filtro.CodVenFil);
    }

    PesquisaPedidosParametros parametros;
    parametros.passos = {passo};
    parametros.sqlCliente = {QStringLiteral("SELECT CODIGO, NOME, NOMEFAN, Situacao FROM CLIENTE"),
                             QStringLiteral(" WHERE CODIGO =  :Codigo")};
    parametros.sqlRepresentada = {QStringLiteral("SELECT CODIGO, NOME FROM REPRES"),
                                  QStringLiteral(" WHERE CODIGO =  :Codigo")};
    // An order counts as cancelled from CANCELADO 4 upwards: 3 leaves the blank mark from
    // linhaDoPedido, 4 sets "C", and null reads as 0. In this search REPRESENTADA carries the
    // client's NOMEFAN, which the grid shows under the title NomeFan.
    parametros.preenche = [](PedidoListado &row, const SharedQuery &cap, const SharedQuery &cliente, const SharedQuery &) {
        if (campo(cap, QStringLiteral("CANCELADO")).toInt() > 3)
            row.SEL = QStringLiteral("C");
        row.REPRESENTADA = cortado(campo(cliente, QStringLiteral("NOMEFAN")), 60);
    };
    return parametros;
}

QList<ListaPedidos::Coluna> colunasConsultaPedidos()
{
    using C = ListaPedidos::Campo;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The order here is the order in the grid. A column with an invalid colour takes the row's
    // colour, which is what lets a cancelled order show in red; the last column has width 0 and
    // leaves its size to the grid.
    return {{C::SEL, QStringLiteral("SEL"), 40, Qt::AlignCenter, QColor(Qt::red), true},
            {C::PEDIDO, QStringLiteral("PEDIDO"), 80, right, {}, false},
            {C::PEDIDOVENDEDOR, QStringLiteral("PEDIDO VENDEDOR"), 130, right, QColor(Qt::red), false},
            {C::DataPedido, QStringLiteral("DATA PEDIDO"), 110, Qt::AlignLeft | Qt::AlignVCenter, {}, false},
            {C::ValorPedido, QStringLiteral("VL.PEDIDO"), 110, right, {}, false},
            {C::REPRESENTADA, QStringLiteral("NomeFan"), 185, Qt::AlignLeft | Qt::AlignVCenter, {}, false},
            {C::CLIENTE, QStringLiteral("CLIENTE"), 242, Qt::AlignLeft | Qt::AlignVCenter, {}, false},
            {C::CondicaoPagamento, QStringLiteral("CONDIÇÃO DE PAGAMENTO"), 186, Qt::AlignLeft | Qt::AlignVCenter, {}, false},
            {C::DataEntrega, QStringLiteral("DATA ENTREGA"), 109, Qt::AlignLeft | Qt::AlignVCenter, {}, false},
            {C::DesMul, QStringLiteral("DESCONTO MULT."), 0, Qt::AlignLeft | Qt::AlignVCenter, {}, false}};
}

} // namespace repquib
