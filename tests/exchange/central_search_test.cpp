// The order list of the windows that send to the central office: the orders taken on this
// computer in the period, marked unless already sent or cancelled.
#include "exchange/central_order_search.h"
#include "exchange/orders_from_central.h"
#include "orders/central_order_mark.h"
#include "tests/exchange/exchange_fixture.h"

namespace repquib::testing {

class CentralSearch : public ExchangeFixture {
protected:
    QStringList search(int codCliFil, int codRep, QDate from = {}, QDate to = {})
    {
        ListaPedidos lista(colunasEnvioCentral());
        PesquisaPedidos(dm(), lista, pesquisaEnvioCentral({from.isValid() ? from : hoje, to.isValid() ? to : hoje,
                                                           codCliFil, codRep}));
        QStringList out;
        for (int i = 0; i < lista.quantidade(); ++i)
            out << QStringLiteral("%1%2").arg(lista.linha(i).PEDIDO).arg(lista.linha(i).SEL.trimmed());
        EXPECT_EQ(lista.atual(), lista.quantidade() - 1) << "the list ends on its last row";
        return out;
    }
};

TEST_F(CentralSearch, OwnOrdersOfThePeriodComeMarkedUnlessSentWithOrWithoutFilters)
{
    // 1238 came from another computer; 1234 and 1239 have no sender's number at all.
    EXPECT_EQ(search(0, 0), QStringList({"1234X", "1235", "1236X", "1237X", "1239X"}));
    EXPECT_EQ(search(160, 0), QStringList({"1236X", "1239X"}));
    EXPECT_EQ(search(0, 7), QStringList({"1234X", "1235", "1236X", "1237X", "1239X"}));
    EXPECT_EQ(search(152, 7), QStringList({"1234X", "1235"}));
    EXPECT_EQ(search(152, 8), QStringList());

    addOrder(1300, 160, {{"DATAPEDIDO", hoje.addDays(-5)}});
    addOrder(1301, 160, {{"DATAPEDIDO", hoje.addDays(-6)}});
    EXPECT_EQ(search(160, 0, hoje.addDays(-5), hoje.addDays(-5)), QStringList({"1300X"})) << "both ends included";
}

TEST_F(CentralSearch, OrdersReceivedFromTheCentralOfficeAreNotOffered)
{
    // 1236 came with an update of the central office, without a sender's number of its own.
    markOrdersFromCentral(dm().DalmorQuib, {1236});
    EXPECT_EQ(search(0, 0), QStringList({"1234X", "1235", "1237X", "1239X"}));
    EXPECT_EQ(search(160, 0), QStringList({"1239X"}));
}

TEST_F(CentralSearch, CancelledOrdersAreListedUnmarked)
{
    addOrder(1240, 160, {{"BORDERO", 3}});
    addOrder(1241, 160, {{"CANCELADO", 4}});
    addOrder(1242, 160, {{"BORDERO", 1}, {"CANCELADO", 3}}); // its cancellation undone
    EXPECT_EQ(search(160, 0), QStringList({"1236X", "1239X", "1240", "1241", "1242X"}));
}

TEST_F(CentralSearch, RowsCarryTheManufacturerAndTheClientNames)
{
    ListaPedidos lista(colunasEnvioCentral());
    PesquisaPedidos(dm(), lista, pesquisaEnvioCentral({hoje, hoje, 160, 0}));
    ASSERT_EQ(lista.quantidade(), 2);
    EXPECT_EQ(lista.linha(0).REPRESENTADA, QStringLiteral("Calçados Aurora Ltda"));
    EXPECT_EQ(lista.linha(0).CLIENTE, QStringLiteral("Ana Souza"));
    EXPECT_EQ(lista.linha(0).CODIGOREP, 7);
}

} // namespace repquib::testing
