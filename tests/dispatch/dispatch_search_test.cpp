// The dispatch window's list: the order date and the programmed date, the preset marks.
#include "data/dmtab.h"
#include "dispatch/dispatch_search.h"
#include "tests/order_query/order_query_fixture.h"

namespace repquib::testing {

namespace {

// Turns each row into its order number followed by its mark, in list order: 1234 marked X gives
// "1234X", and a blank mark is trimmed away, leaving "1502".
QStringList listed(const ListaPedidos &lista)
{
    QStringList out;
    for (int i = 0; i < lista.quantidade(); ++i)
        out << QStringLiteral("%1%2").arg(lista.linha(i).PEDIDO).arg(lista.linha(i).SEL.trimmed());
    return out;
}

} // namespace

class DispatchSearch : public OrderQueryFixture {
protected:
    void SetUp() override
    {
        OrderQueryFixture::SetUp();
        // Programmed: ordered long before, programmed inside the period; and ordered today,
        // programmed a month ahead.
        addOrder(1500, 152, 7, hoje.addDays(-10), {{"DATAPROGRAMACAO", hoje.addDays(-1)}});
        addOrder(1501, 152, 7, hoje, {{"DATAPROGRAMACAO", hoje.addDays(30)}});
        // The searches below expect 1502 (BORDERO 2) and 1503 (value 0) to be listed unmarked, and
        // 1504 (BORDERO 1) to be marked X.
        addOrder(1502, 153, 8, hoje, {{"BORDERO", 2}});
        addOrder(1503, 153, 8, hoje, {{"VALORPEDIDO", 0}});
        addOrder(1504, 153, 8, hoje, {{"BORDERO", 1}});
    }

    // The filter's values go in the order first day, last day, client, manufacturer, then the
    // switch between the two dates; 0 as client or manufacturer sets no restriction.
    QStringList search(FiltroEnvioPedidos filtro)
    {
        ListaPedidos lista(colunasEnvioPedidos());
        PesquisaPedidos(dm(), lista, pesquisaEnvioPedidos(filtro));
        return listed(lista);
    }
};

TEST_F(DispatchSearch, ProgrammedOrdersGoByTheirProgrammedDateUnlessPosition65)
{
    const QDate start = hoje.addDays(-3);
    // 1500 was ordered ten days ago but programmed for yesterday, so it comes in; 1501 was ordered
    // today yet programmed 30 days ahead, so its order date must not bring it in. With the last
    // value true the two change places.
    EXPECT_EQ(search({start, hoje, 0, 0, false}),
              QStringList({"1200X", "1234X", "1250X", "1300C", "1500X", "1502", "1503", "1504X"}));
    EXPECT_EQ(search({start, hoje, 0, 0, true}),
              QStringList({"1200X", "1234X", "1250X", "1300C", "1501X", "1502", "1503", "1504X"}));
}

TEST_F(DispatchSearch, FiltersNarrowByClientAndManufacturer)
{
    const QDate start = hoje.addDays(-3);
    EXPECT_EQ(search({start, hoje, 0, 7, false}), QStringList({"1234X", "1300C", "1500X"}));
    EXPECT_EQ(search({start, hoje, 152, 0, false}), QStringList({"1200X", "1234X", "1500X"}));
    EXPECT_EQ(search({start, hoje, 152, 8, false}), QStringList({"1200X"}));
    EXPECT_EQ(search({hoje, hoje, 153, 0, true}), QStringList({"1502", "1503", "1504X"}));

    const PesquisaPedidosParametros both = pesquisaEnvioPedidos({start, hoje, 12, 5, false});
    // Without the switch the search has two steps, one by order date and one by programmed date;
    // with it only the order date step remains.
    ASSERT_EQ(both.passos.size(), 2);
    EXPECT_EQ(both.passos.at(0).sql, QStringList({QStringLiteral("SELECT * FROM CAPPED"),
                                                   QStringLiteral(" Where CodigoCliente = :CodCliFil"),
                                                   QStringLiteral(" and CodigoFornecedor  = :CodRep"),
                                                   QStringLiteral(" and DataPedido between :DatPedIni and :DatPedFin")}));
    EXPECT_EQ(both.passos.at(1).sql.last(), QStringLiteral(" and DataProgramacao between :DatPedIni and :DatPedFin"));
    const PesquisaPedidosParametros none = pesquisaEnvioPedidos({start, hoje, 0, 0, true});
    ASSERT_EQ(none.passos.size(), 1);
    // With no client or manufacturer to filter by, the date condition has to open the where clause
    // itself instead of joining with "and".
    EXPECT_EQ(none.passos.at(0).sql.last(), QStringLiteral("where DataPedido between :DatPedIni and :DatPedFin"));
}

TEST_F(DispatchSearch, RowsNameTheManufacturerAndCarryQuantityAndCode)
{
    ListaPedidos lista(colunasEnvioPedidos());
    PesquisaPedidos(dm(), lista, pesquisaEnvioPedidos({hoje, hoje, 0, 7, false}));
    // A period of today alone drops 1500 and 1501, whose programmed dates lie outside it, so one
    // order of manufacturer 7 remains.
    ASSERT_EQ(lista.quantidade(), 1);
    const PedidoListado &row = lista.linha(0);
    EXPECT_EQ(row.REPRESENTADA, QStringLiteral("Calçados Aurora Ltda"));
    EXPECT_EQ(row.CLIENTE, QStringLiteral("Loja Bela Vista Ltda"));
    EXPECT_EQ(row.CODIGOREP, 7);
}

} // namespace repquib::testing
