// The invoice-posting window's order list: the period, the client and manufacturer
// filters, and the orders fully invoiced left out or not.
#include "finance/invoice_search_045.h"
#include "tests/finance/finance_fixture.h"

namespace repquib::testing {

namespace {

// One row sets a filter and names the orders it must list, in the sequence the list shows them. A
// cliente or representada of 0 does not restrict the search: the rows with both at 0 find orders
// of clients 152 and 153 alike.
struct SearchCase {
    const char *name;
    int cliente;
    int representada;
    bool naoVis;
    QList<int> listed;
};

const SearchCase kSearchCases[] = {
    {"no filter", 0, 0, true, {1234, 1235, 1236, 1239}},
    {"fully invoiced shown on request", 0, 0, false, {1234, 1235, 1236, 1238, 1239}},
    {"client", 152, 0, true, {1234, 1236}},
    {"client and manufacturer", 152, 7, true, {1234}},
    {"manufacturer", 0, 8, true, {1236}},
};

} // namespace

TEST_F(FinanceFixture, TheOrderListOfThePostingWindow)
{
    const QDate today = QDate::currentDate();
    // Order 1234 comes from the fixture; it is dated today so that it falls within the period
    // searched.
    execute(QStringLiteral("update CAPPED set DATAPEDIDO = current_date where PEDIDO = 1234"));
    // The balance is passed apart from the amount delivered, so a row can hold a pair that does
    // not add up to the value of 100.
    const auto order = [this](int pedido, int cliente, int representada, const QDate &date, double delivered, double balance) {
        insertTypedOrder({{"PEDIDO", pedido}, {"CODIGOCLIENTE", cliente}, {"CODIGOFORNECEDOR", representada},
                         {"DATAPEDIDO", date}, {"VALORPEDIDO", 100.0}, {"VALORENTREGUE", delivered},
                         {"SALDOPEDIDO", balance}});
    };
    insert(QStringLiteral("CLIENTE"), {{"CODIGO", 153}, {"NOME", "Comercial Pampa Ltda"}, {"SITUACAO", 0}});
    // The period includes both its ends: this order, 20 days old, is listed, and so are those of
    // today.
    order(1235, 153, 7, today.addDays(-20), 0, 100);
    order(1236, 152, 8, today, 40, 60);
    order(1237, 152, 7, today.addDays(-21), 0, 100);  // before the period
    order(1238, 152, 7, today, 100, 0);               // fully invoiced
    // Its balance is 0 as well, yet it is listed when naoVis is true: a zero balance alone does
    // not make an order fully invoiced.
    order(1239, 153, 7, today, 0, 0);                 // nothing delivered yet

    for (const SearchCase &c : kSearchCases) {
        FiltroBaixaPedidos filtro;
        filtro.DatPedIni = today.addDays(-20);
        filtro.DatPedFin = today;
        filtro.CodCliFil = c.cliente;
        filtro.CodRep = c.representada;
        filtro.NaoVis = c.naoVis;
        ListaPedidos lista(colunasBaixaPedidos());
        PesquisaPedidos(dm(), lista, pesquisaBaixaPedidos(filtro));
        QList<int> listed;
        for (int i = 0; i < lista.quantidade(); ++i)
            listed << lista.linha(i).PEDIDO;
        EXPECT_EQ(listed, c.listed) << c.name;
        if (c.cliente == 152 && c.representada == 7) {
            ASSERT_EQ(lista.quantidade(), 1);
            EXPECT_EQ(lista.linha(0).REPRESENTADA, QStringLiteral("Calçados Aurora Ltda")) << "the manufacturer's name";
            EXPECT_EQ(lista.linha(0).CLIENTE, QStringLiteral("Loja Bela Vista Ltda"));
            EXPECT_EQ(lista.linha(0).CodigoVendedor, 4);
            EXPECT_EQ(lista.linha(0).PerComRep, 5);
            EXPECT_EQ(lista.linha(0).TotIpi, 0.0);
        }
    }
}

} // namespace repquib::testing
