// The client's earlier orders and what the current order takes over from them;
// the duplicate check of the manufacturer's order number.
#include "orders/client_history.h"
#include "orders/pedido_rep_check.h"
#include "tests/orders/header_rows.h"
#include "tests/orders/order_fixture.h"

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Checks which earlier orders a client is offered, how their values get into the current order,
// and when a manufacturer's order number counts as taken. The constructor stores order 100 as the
// current one and five others around it, of which 92, 93 and 94 each miss one condition of the
// search. The take-over test feeds what the search returned into the writing calls and reads the
// order rows back.
class ClientHistoryTest : public ::testing::Test {
protected:
    ClientHistoryTest()
    {
        f.addClient(1, QStringLiteral("LOJA"));
        f.addClient(2, QStringLiteral("OUTRA"));
        f.addManufacturer(5, QStringLiteral("ZETA"), 0);
        f.addManufacturer(6, QStringLiteral("ALFA"), 0);
        execute(f.dm().DalmorQuibTransFB, QStringLiteral("insert into TRANSP (CODIGO, DESCRICAO) values (8, 'RÁPIDO SUL')"));
        order(100, 1, 5, QDate(2026, 12, 1), 0, {});     // the current order
        order(90, 1, 5, QDate(2025, 3, 2), 8, QStringLiteral("FOB/PAGO"));
        order(91, 1, 5, QDate(2022, 1, 10), 44, QStringLiteral("CIF"));  // carrier gone
        order(92, 1, 6, QDate(2025, 3, 2), 8, {});       // other manufacturer
        order(93, 2, 5, QDate(2025, 3, 2), 8, {});       // other client
        // The search runs as of 12 December 2026, so 60 months back is 12 December 2021 and this
        // order misses the window by one day.
        order(94, 1, 5, QDate(2021, 12, 11), 8, {});     // more than 60 months old
    }

    // The row has to exist before the update can fill it. Remark and payment condition are built
    // from the order number, so a value read later tells which order it came from.
    void order(int pedido, int client, int manufacturer, const QDate &date, int carrier, const QString &frete)
    {
        f.addTypedOrder(pedido, client, manufacturer);
        execute(f.dm().DalmorQuib,
                QStringLiteral("update CAPPED set DATAPEDIDO = ?, CODIGOTRANSPORTADORA = ?, FRETE = ?, "
                               "OBSERVACAO = ?, CONDICAOPAGAMENTO = ? where PEDIDO = ?"),
                {date, carrier, frete, QStringLiteral("obs %1").arg(pedido), QStringLiteral("%1 dias").arg(pedido),
                 pedido});
    }

    OrderFixture f;
};

} // namespace

TEST_F(ClientHistoryTest, ListsTheClientsRecentOrdersWithTheManufacturerOnly)
{
    const QList<HistoryOrder> list = ClientHistory(f.dm()).earlierOrders(100, 1, 5, QDate(2026, 12, 12));
    // Stops the test here if the count is off, since the lines below index the list. Order 100 is
    // inside the window too, so its absence shows that the current order is left out.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].pedido, 90);
    EXPECT_EQ(list[0].transp, QStringLiteral("RÁPIDO SUL"));
    EXPECT_EQ(list[0].codTra.toInt(), 8);
    // Stored as "FOB/PAGO"; only the part before the slash comes back.
    EXPECT_EQ(list[0].frete, QStringLiteral("FOB"));
    EXPECT_EQ(list[0].observacao, QStringLiteral("obs 90"));
    EXPECT_EQ(list[0].condicaoPagamento, QStringLiteral("90 dias"));
    EXPECT_EQ(list[1].pedido, 91);
    // Carrier 44 has no row in TRANSP, so name and code come back empty, and the stored "CIF" is
    // dropped with them.
    EXPECT_TRUE(list[1].transp.isEmpty());
    EXPECT_TRUE(list[1].codTra.isNull());
    EXPECT_TRUE(list[1].frete.isEmpty());
}

TEST_F(ClientHistoryTest, TakeOversWriteTheCurrentOrderAtOnce)
{
    ClientHistory history(f.dm());
    const HistoryOrder earlier = history.earlierOrders(100, 1, 5, QDate(2026, 12, 12)).first();

    EXPECT_TRUE(history.takeOverPaymentCondition(100, earlier.condicaoPagamento));
    EXPECT_TRUE(history.takeOverRemark(100, earlier.observacao));
    EXPECT_TRUE(history.takeOverCarrier(100, earlier.codTra.toString(), earlier.frete));
    EXPECT_EQ(f.orderValue(100, QStringLiteral("CONDICAOPAGAMENTO")).toString(), QStringLiteral("90 dias"));
    EXPECT_EQ(f.orderValue(100, QStringLiteral("OBSERVACAO")).toString(), QStringLiteral("obs 90"));
    EXPECT_EQ(f.orderValue(100, QStringLiteral("CODIGOTRANSPORTADORA")).toInt(), 8);
    EXPECT_EQ(f.orderValue(100, QStringLiteral("FRETE")).toString(), QStringLiteral("FOB"));

    // "8a" is not a number: the call still succeeds and stores carrier 0 in place of the 8 written
    // above.
    EXPECT_TRUE(history.takeOverCarrier(100, QStringLiteral("8a"), QStringLiteral("CIF")));
    EXPECT_EQ(f.orderValue(100, QStringLiteral("CODIGOTRANSPORTADORA")).toInt(), 0);
    EXPECT_FALSE(history.takeOverRemark(999, QStringLiteral("x")));
    EXPECT_EQ(f.orderValue(90, QStringLiteral("OBSERVACAO")).toString(), QStringLiteral("obs 90"));
}

TEST_F(ClientHistoryTest, TheManufacturersOrderNumberIsADuplicateOnlyOnAnotherOrderOfTheSameManufacturer)
{
    execute(f.dm().DalmorQuib, QStringLiteral("update CAPPED set PEDIDOREP = 'A-77' where PEDIDO = 90"));
    // Order 90 holds A-77 for manufacturer 5. Asked for order 100 that is a duplicate; asked for
    // manufacturer 6, or for order 90 itself, it is not. The last text must be compared as a plain
    // value, quotes included, and so matches no order.
    const struct {
        QString pedidoRep;
        int manufacturer, pedido;
        bool exists;
    } cases[] = {
        {QStringLiteral("A-77"), 5, 100, true},   {QStringLiteral("A-77"), 6, 100, false},
        {QStringLiteral("A-77"), 5, 90, false},   {QStringLiteral("A-78"), 5, 100, false},
        {QStringLiteral("A-77' or '1'='1"), 5, 100, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pedidoRep.toStdString());
        EXPECT_EQ(pedidoRepExists(f.dm(), c.pedidoRep, c.manufacturer, c.pedido), c.exists);
    }
}
