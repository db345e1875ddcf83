// The parties of an order: the manufacturer load with its switch row, the first-order
// warning, carriers stored at once, and what the client change does in each state.
#include "orders/order_parties.h"
#include "tests/orders/header_rows.h"
#include "tests/orders/order_fixture.h"

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

TEST(OrderParties, TheManufacturerLoadAddsAMissingSwitchRowAndRefusesUnknownCodes)
{
    OrderFixture f;
    f.addManufacturer(5, QStringLiteral("Calçados Sul"), 57);
    // Set by hand so that conCli below shows the load reading it from the manufacturer's row.
    execute(f.dm().DalmorQuibTransFB, QStringLiteral("update REPRES set CONCLI = 1 where CODIGO = 5"));

    const auto loaded = CarregaRepresentada(f.dm(), QStringLiteral("5"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->codRep, 5);
    EXPECT_EQ(loaded->LR, QStringLiteral("Calçados Sul"));
    EXPECT_TRUE(loaded->conCli);
    // No switch row was added, so the load supplies 70 zeros, and the next check shows they were
    // also stored.
    EXPECT_EQ(loaded->parEmp, QString(70, QLatin1Char('0')));
    EXPECT_EQ(f.manufacturerFlags(5), QString(70, QLatin1Char('0')));

    // Code 6 has no manufacturer, and the others are not whole numbers: 5x must not be read as 5.
    for (const char *code : {"6", "", "5x", "-"})
        EXPECT_FALSE(CarregaRepresentada(f.dm(), QString::fromLatin1(code))) << code;
}

TEST(OrderParties, TheFirstOrderOfAClientIsTheOneWithoutAnyOtherAtTheManufacturer)
{
    OrderFixture f;
    f.addTypedOrder(10, 1, 5);
    // Order 10 belongs to client 1 at manufacturer 5. It counts only when both match: client 1 at
    // manufacturer 6, or client 2 at 5, still has a first order to come.
    EXPECT_FALSE(firstOrderOfClient(f.dm(), 5, 1));
    EXPECT_TRUE(firstOrderOfClient(f.dm(), 6, 1));
    EXPECT_TRUE(firstOrderOfClient(f.dm(), 5, 2));
}

TEST(OrderParties, CarriersAreFoundByTheirTypedCodeAndStoredOnTheOrder)
{
    OrderFixture f;
    execute(f.dm().DalmorQuibTransFB, QStringLiteral("insert into TRANSP (CODIGO, DESCRICAO) values (8, 'RÁPIDO SUL')"));
    f.addTypedOrder(10, 1, 5);

    // Spaces around the typed code are ignored, but the whole text has to be the number: text that
    // starts with 8 and goes on finds nothing.
    const auto carrier = findCarrier(f.dm(), QStringLiteral(" 8 "));
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->descricao, QStringLiteral("RÁPIDO SUL"));
    for (const char *typed : {"9", "8'; delete from TRANSP", ""})
        EXPECT_FALSE(findCarrier(f.dm(), QString::fromLatin1(typed))) << typed;

    // This test adds no carrier 3, yet storing it succeeds; order 11 does not exist, so storing
    // there returns false.
    EXPECT_TRUE(storeCarrier(f.dm(), 10, 8));
    EXPECT_TRUE(storeRedespacho(f.dm(), 10, 3));
    EXPECT_FALSE(storeCarrier(f.dm(), 11, 8));
    EXPECT_EQ(f.orderValue(10, QStringLiteral("CODIGOTRANSPORTADORA")).toInt(), 8);
    EXPECT_EQ(f.orderValue(10, QStringLiteral("REDESPACHE")).toInt(), 3);
}

TEST(OrderParties, TheClientChangeStepFollowsTheWindowsState)
{
    // The last row is the one state that asks and stores; the others show which condition wins.
    // With 999 the change is held back only if there is an order to keep: the fifth row, with 0
    // and no order number, changes the window alone.
    const struct {
        ClientChangeState state;
        ClientChange expected;
    } cases[] = {
        {{1, 7, 0, 1, QStringLiteral("10"), QStringLiteral("5")}, ClientChange::Inactive},
        {{3, 7, 0, 1, QStringLiteral("10"), QStringLiteral("5")}, ClientChange::Inactive},
        {{0, 0, 0, 1, QStringLiteral("10"), QStringLiteral("5")}, ClientChange::Nothing},
        {{2, 7, 999, 1, QStringLiteral("10"), QStringLiteral("5")}, ClientChange::NotCalculated}, // kept
        {{2, 7, 999, 0, QString(), QStringLiteral("5")}, ClientChange::WindowOnly},              // no order to keep
        {{0, 7, 0, 0, QStringLiteral("10"), QStringLiteral("5")}, ClientChange::WindowOnly},    // header not stored
        {{0, 7, 0, 1, QString(), QStringLiteral("5")}, ClientChange::WindowOnly},
        {{0, 7, 0, 1, QStringLiteral("10"), QString()}, ClientChange::WindowOnly},
        {{0, 7, 0, 1, QStringLiteral("10"), QStringLiteral("5")}, ClientChange::AskThenStore},
    };
    // Only the first four values are printed; the last three rows share 0 7 0 1 and differ in
    // their texts.
    for (const auto &c : cases)
        EXPECT_EQ(clientChange(c.state), c.expected) << c.state.situacao << ' ' << c.state.codigo << ' '
                                                     << c.state.sitPed << ' ' << c.state.cond;
}

TEST(OrderParties, AnOrderTakesItsNewClientAndTheClientQueryGoesBackToAClient)
{
    OrderFixture f;
    f.addClient(1, QStringLiteral("Loja Azul"));
    f.addClient(2, QStringLiteral("Loja Verde"), 1);  // deactivated clients are found as well
    f.addTypedOrder(10, 1, 5);
    EXPECT_TRUE(storeOrderClient(f.dm(), 10, 2));
    EXPECT_FALSE(storeOrderClient(f.dm(), 11, 2));
    EXPECT_EQ(f.orderValue(10, QStringLiteral("CODIGOCLIENTE")).toInt(), 2);

    EXPECT_EQ(pointClientQuery(f.dm(), 2), QStringLiteral("Loja Verde"));
    EXPECT_EQ(f.dm().QCli.asInteger(QStringLiteral("CODIGO")), 2);
    // An unknown client has to empty the query as well, or QCli would still show client 2 from the
    // step before.
    EXPECT_EQ(pointClientQuery(f.dm(), 3), QString());
    EXPECT_FALSE(f.dm().QCli.hasCurrentRow());
}
