// The order query window's search over the fixture's orders, as a table of filters.
#include "data/dmtab.h"
#include "order_query/order_search.h"
#include "tests/order_query/order_query_fixture.h"

namespace repquib::testing {

namespace {

// A 0 in cliente, representada or vendedor means no filter on that column. The orders expected are
// written in order number, as the list keeps them.
struct SearchCase {
    const char *name;
    int diasAntes; // the period starts this many days before the fixture's day
    int diasDepois;
    int cliente, representada, vendedor;
    QList<int> pedidos;
};

// SEL is trimmed here, so an unmarked order gives its bare number, "1234", and a cancelled one
// "1300C".
QStringList listedBySearch(const ListaPedidos &lista)
{
    QStringList out;
    for (int i = 0; i < lista.quantidade(); ++i)
        out << QStringLiteral("%1%2").arg(lista.linha(i).PEDIDO).arg(lista.linha(i).SEL.trimmed());
    return out;
}

} // namespace

using OrderSearch = OrderQueryFixture;

TEST_F(OrderSearch, PeriodAndFiltersNarrowTheListByOrderDate)
{
    // Each filter is tried alone and then combined. Only 1200 has client 152, manufacturer 8 and
    // sales person 5 together; with manufacturer 7 instead, no order meets all three. "One day"
    // has the same date at both ends and still finds 1234, so both ends belong to the period.
    const QList<SearchCase> cases{
        {"twenty days, no filter", 20, 0, 0, 0, 0, {1200, 1234, 1250, 1300}},
        {"one day", 0, 0, 0, 0, 0, {1234}},
        {"client", 20, 0, 152, 0, 0, {1200, 1234}},
        {"manufacturer", 20, 0, 0, 7, 0, {1234, 1300}},
        {"sales person", 20, 0, 0, 0, 5, {1200}},
        {"all three", 20, 0, 152, 8, 5, {1200}},
        {"all three, none fits", 20, 0, 152, 7, 5, {}},
        {"sixty days", 60, 0, 0, 0, 0, {1200, 1234, 1250, 1300, 1400}},
        {"a future period", -1, 10, 0, 0, 0, {}},
    };
    for (const SearchCase &c : cases) {
        // Both offsets count from today: 20 and 0 give the last twenty days up to today, while -1
        // and 10 run from tomorrow to ten days ahead.
        FiltroConsultaPedidos filtro{hoje.addDays(-c.diasAntes), hoje.addDays(c.diasDepois), c.cliente, c.representada,
                                     c.vendedor};
        if (c.diasAntes < 0)
            filtro.DatPedIni = hoje.addDays(1);
        // A new list for each case keeps the rows and the cursor of the case before out of the
        // result.
        ListaPedidos lista(colunasConsultaPedidos());
        PesquisaPedidos(dm(), lista, pesquisaConsultaPedidos(filtro));
        QStringList expected;
        for (int pedido : c.pedidos)
            expected << QStringLiteral("%1%2").arg(pedido).arg(pedido == 1300 ? QStringLiteral("C") : QString());
        EXPECT_EQ(listedBySearch(lista), expected) << c.name;
        // An empty list has no last row to stand on, so the cursor is checked only when something
        // was found.
        if (!lista.vazia()) {
            EXPECT_EQ(lista.atual(), lista.quantidade() - 1) << c.name << ": the cursor stands on the last row";
        }
    }
}

TEST_F(OrderSearch, RowsCarryTheClientsNamesAndNullsShowEmpty)
{
    ListaPedidos lista(colunasConsultaPedidos());
    QList<int> progress;
    PesquisaPedidosParametros parametros = pesquisaConsultaPedidos({hoje.addDays(-20), hoje, 0, 0, 0});
    parametros.progresso = [&progress](int pedido) { progress << pedido; };
    PesquisaPedidos(dm(), lista, parametros);
    ASSERT_EQ(lista.quantidade(), 4);
    // The callback gets each order once, in whatever sequence the query returns them. Only the
    // list sorts, so the numbers are sorted here before they are compared.
    std::sort(progress.begin(), progress.end());
    EXPECT_EQ(progress, QList<int>({1200, 1234, 1250, 1300}));

    const PedidoListado &own = lista.linha(1);
    EXPECT_EQ(own.PEDIDO, 1234);
    EXPECT_EQ(own.REPRESENTADA, QStringLiteral("Bela Vista")) << "the client's trade name";
    EXPECT_EQ(own.CLIENTE, QStringLiteral("Loja Bela Vista Ltda"));
    // A null CANCELADO counts as not cancelled and gives the blank of an unmarked row.
    EXPECT_EQ(own.SEL, QStringLiteral(" ")) << "null CANCELADO";
    EXPECT_EQ(own.CondicaoPagamento, QStringLiteral("30/60/90"));
    EXPECT_DOUBLE_EQ(own.ValorPedido, 1234.5);
    EXPECT_EQ(own.DataPedido, hoje);
    // Order 1200 was added with PEDIDOVENDEDOR 77, so the sender's number has to come through the
    // search.
    EXPECT_EQ(lista.linha(0).PEDIDOVENDEDOR.toInt(), 77);

    // Order 1250 has a null client and manufacturer. It must still be listed, so finding the
    // client's names may not be a condition for keeping the row.
    const PedidoListado &orphan = lista.linha(2);
    EXPECT_EQ(orphan.PEDIDO, 1250);
    EXPECT_EQ(orphan.CLIENTE, QString()) << "no client: empty names, the search goes on";
    EXPECT_EQ(orphan.REPRESENTADA, QString());
    EXPECT_EQ(orphan.DataEntrega, QString());
    // DataEntrega is text and is empty when null, whereas DataProgramacao is a date and has to be
    // an invalid one.
    EXPECT_FALSE(orphan.DataProgramacao.isValid());
    EXPECT_EQ(lista.linha(3).SEL, QStringLiteral("C"));
}

TEST_F(OrderSearch, FiltersAreBoundParameters)
{
    // Nothing is run against the database here, so the codes need not exist. They differ from one
    // another so that a value bound to the wrong name would show: CodRep has to be 5, not 12 or 9.
    const PesquisaPedidosParametros parametros = pesquisaConsultaPedidos({hoje.addDays(-20), hoje, 12, 5, 9});
    ASSERT_EQ(parametros.passos.size(), 1);
    const PassoPesquisa &passo = parametros.passos.first();
    // mid(1) skips the opening line of the statement. Every filter that is set adds one condition
    // with a named placeholder, and the values travel apart from the text in passo.parametros.
    EXPECT_EQ(passo.sql.mid(1), QStringList({QStringLiteral("where DataPedido between :DatPedIni and :DatPedFin"),
                                             QStringLiteral(" AND CodigoCliente = :CodCliFil"),
                                             QStringLiteral(" AND CodigoFornecedor = :CodRep"),
                                             QStringLiteral(" AND CodigoVendedor = :CodVenFil")}));
    EXPECT_EQ(passo.parametros.value(QStringLiteral("CodRep")).toInt(), 5);
    EXPECT_EQ(passo.parametros.value(QStringLiteral("DatPedIni")).toDate(), hoje.addDays(-20));
}

} // namespace repquib::testing
