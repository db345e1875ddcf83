// Where the central office's orders go on a sales person's laptop that holds orders of its own
// under the same numbers: what the laptop sent comes back with its figures, what it keeps stays,
// at this update and at the next.
#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/orders_from_central.h"
#include "data/option_flags.h"
#include "orders/central_order_mark.h"
#include "orders/order_calculation.h"
#include "orders/order_deletion.h"
#include "registrations/client_record.h"
#include "tests/look_alike_clients.h"
#include "tests/remote_update/two_installations.h"
#include "tests/spreadsheets/client_sheet.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

QString listOf(TDMTab &dm, const QString &select)
{
    return scalar(dm.DalmorQuib, QStringLiteral("select list(N) from (%1)").arg(select)).toString();
}

// The laptop's orders, by number.
QString laptopOrders(TDMTab &dm)
{
    return listOf(dm, QStringLiteral("select PEDIDO as N from CAPPED order by 1"));
}

// The laptop's order that the central office sent back as its copy of the laptop's order
// `sent`; 0 when there is none, -1 when there are several.
int copyOfSent(TDMTab &dm, int sent)
{
    Statement copies(dm.DalmorQuib, QStringLiteral("select PEDIDO from CAPPED where PEDIDOVENDEDOR = ?"));
    copies.exec({sent});
    int found = 0;
    while (copies.next())
        found = found == 0 ? copies.value(0).toInt() : -1;
    return found;
}

bool no(const QString &)
{
    return false;
}

// A product of the laptop's catalogue at 100,00 with 100 pieces in stock.
ChaveProduto stockedMoccasin(TwoInstallations &two)
{
    return two.laptopData().addProduct(RealisticInstallation::kSharingCode, QStringLiteral("MOCASSIM-COURO-1020"),
                                       QStringLiteral("MOCASSIM DE COURO LEGITIMO"), QStringLiteral("100,00"),
                                       QStringLiteral("100"));
}

// Three orders of the laptop of different sizes: 1 000,00; 2 000,00; 3 000,00.
QList<int> takeThreeOrders(TwoInstallations &two, const ChaveProduto &stocked)
{
    QList<int> taken;
    for (int tens : {1, 2, 3}) {
        RealisticOrder order = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                                 RealisticInstallation::cashCondition());
        order.items[0].product = stocked;
        order.items[0].quantity = 10 * tens;
        taken << two.laptopTakes(order);
    }
    return taken;
}

// The stock the laptop holds of a product.
double stockOf(TDMTab &dm, const ChaveProduto &product)
{
    return scalar(dm.DalmorQuibTransFB,
                  QStringLiteral("select coalesce(ESTOQUE, 0) from PRODUTO where COD_LINHA = %1 and COD_CLASSE = %2 "
                                 "and SEQ_USUARIO = %3")
                      .arg(product.linha)
                      .arg(product.classe)
                      .arg(product.seq))
        .toDouble();
}

// What the laptop's movements took of a product.
double movedOut(TDMTab &dm, const ChaveProduto &product)
{
    return scalar(dm.DalmorQuib, QStringLiteral("select coalesce(sum(QTDSAIDA), 0) from MOVESTS where CODLINHA = %1 and "
                                                "CODCLASSE = %2 and SEQUSUARIO = %3")
                                     .arg(product.linha)
                                     .arg(product.classe)
                                     .arg(product.seq))
        .toDouble();
}

} // namespace

// The laptop keeps its unsent order 1 ("Não" to replacing it); its orders 2 and 3 went to the
// central office, which stored them as its 1 and 2. The central office's 1 takes a free number:
// every order the laptop sent is there again with its figures, and the kept one too, at this
// update and the next; once the kept order is sent as well, each takes the central office's own
// number. The stock the replaced orders took comes back: the laptop's stock is what its own
// movements make it.
TEST(UpdateOrderPlaces, EveryOrderSentComesBackWithItsFiguresAndTheKeptOneStays)
{
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    const ChaveProduto stocked = stockedMoccasin(two);
    const QList<int> taken = takeThreeOrders(two, stocked);
    ASSERT_EQ(taken, (QList<int>{1, 2, 3}));
    EXPECT_EQ(stockOf(laptop, stocked), 40);
    QHash<int, QString> figures;
    for (int pedido : taken)
        figures.insert(pedido, orderFigures(laptop, pedido));
    ASSERT_EQ(two.send({2, 3}), (QList<int>{2, 3}));
    ASSERT_EQ(two.receive(), (QList<int>{1, 2}));
    ASSERT_EQ(listOf(two.central(), QStringLiteral("select PEDIDOVENDEDOR as N from CAPPED order by PEDIDO")),
              QStringLiteral("2,3"));

    for (const char *round : {"first update", "next update"}) {
        SCOPED_TRACE(round);
        const UpdateImportResult result = two.update(no);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(two.questions.size(), 1) << two.questions.join('\n').toStdString();
        EXPECT_TRUE(result.dropped.isEmpty()) << result.dropped.join('\n').toStdString();
        EXPECT_EQ(result.placed,
                  QStringList{QStringLiteral("PEDIDO 1 DA CENTRAL GRAVADO NESTE COMPUTADOR COMO PEDIDO 4: O NÚMERO 1 É DO "
                                             "PEDIDO 1 DESTE COMPUTADOR, AINDA NÃO ENVIADO PARA A CENTRAL")});
        EXPECT_EQ(laptopOrders(laptop), QStringLiteral("1,2,4"));
        EXPECT_EQ(orderFigures(laptop, 1), figures.value(1)) << "the kept one";
        EXPECT_EQ(unsentLocalOrders(laptop.DalmorQuib), QList<int>{1});
        for (int sent : {2, 3}) {
            const int copy = copyOfSent(laptop, sent);
            ASSERT_GT(copy, 0) << sent;
            EXPECT_EQ(orderFigures(laptop, copy), figures.value(sent)) << sent;
        }
        EXPECT_EQ(copyOfSent(laptop, 2), 4) << "the central office's 1";
        EXPECT_EQ(stockOf(laptop, stocked), 100 - movedOut(laptop, stocked));
        EXPECT_EQ(stockOf(laptop, stocked), 90) << "only the kept order's movement is left";
    }

    ASSERT_EQ(two.send({1}), QList<int>{1});
    ASSERT_EQ(two.receive(), QList<int>{3});
    const UpdateImportResult result = two.update(no);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(two.questions.isEmpty()) << two.questions.join('\n').toStdString();
    EXPECT_TRUE(result.placed.isEmpty()) << result.placed.join('\n').toStdString();
    EXPECT_EQ(laptopOrders(laptop), QStringLiteral("1,2,3"));
    EXPECT_EQ(listOf(laptop, QStringLiteral("select PEDIDOVENDEDOR as N from CAPPED order by PEDIDO")), QStringLiteral("2,3,1"));
    for (int sent : {1, 2, 3})
        EXPECT_EQ(orderFigures(laptop, copyOfSent(laptop, sent)), figures.value(sent)) << sent;
    EXPECT_TRUE(unsentLocalOrders(laptop.DalmorQuib).isEmpty());
    EXPECT_EQ(stockOf(laptop, stocked), 100);
    EXPECT_EQ(movedOut(laptop, stocked), 0);
}

// The laptop's order 1 went to the central office, which has not taken it yet; the central office
// took its own orders 1 and 2 meanwhile. The update leaves the laptop's 1 as it is, named, and
// stores the central office's 1 under a free number; once the central office has taken the
// laptop's order, the next update brings each order under the central office's own number.
TEST(UpdateOrderPlaces, ASentOrderTheCentralOfficeHasNotTakenYetStaysUntilItComesBack)
{
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    for (int i = 0; i < 2; ++i)
        two.centralData().addOrder(two.centralData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                                      RealisticInstallation::termCondition()));
    RealisticOrder own = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                           RealisticInstallation::cashCondition());
    own.items[0].quantity = 7;
    ASSERT_EQ(two.laptopTakes(own), 1);
    const QString ownFigures = orderFigures(laptop, 1);
    ASSERT_EQ(two.send({1}), QList<int>{1});

    const UpdateImportResult first = two.update(no);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_TRUE(two.questions.isEmpty()) << two.questions.join('\n').toStdString();
    EXPECT_EQ(first.placed,
              (QStringList{QStringLiteral("PEDIDO 1 DA CENTRAL GRAVADO NESTE COMPUTADOR COMO PEDIDO 3: O NÚMERO 1 É DO PEDIDO 1 "
                                          "DESTE COMPUTADOR, ENVIADO PARA A CENTRAL, QUE A ATUALIZAÇÃO AINDA NÃO TRAZ DE VOLTA"),
                           QStringLiteral("PEDIDO 1 DESTE COMPUTADOR, ENVIADO PARA A CENTRAL, FICA COMO ESTÁ: A ATUALIZAÇÃO "
                                          "AINDA NÃO O TRAZ DE VOLTA")}));
    EXPECT_EQ(laptopOrders(laptop), QStringLiteral("1,2,3"));
    EXPECT_EQ(orderFigures(laptop, 1), ownFigures);
    EXPECT_EQ(orderFigures(laptop, 3), orderFigures(two.central(), 1));
    EXPECT_EQ(orderFigures(laptop, 2), orderFigures(two.central(), 2));

    ASSERT_EQ(two.receive(), QList<int>{3});
    const UpdateImportResult next = two.update(no);
    ASSERT_TRUE(next.ok) << next.error.toStdString();
    EXPECT_TRUE(next.placed.isEmpty()) << next.placed.join('\n').toStdString();
    EXPECT_EQ(laptopOrders(laptop), QStringLiteral("1,2,3"));
    for (int pedido : {1, 2, 3})
        EXPECT_EQ(orderFigures(laptop, pedido), orderFigures(two.central(), pedido)) << pedido;
    EXPECT_EQ(orderFigures(laptop, 3), ownFigures);
    EXPECT_EQ(copyOfSent(laptop, 1), 3);
}

// The central office's 1, stored on the laptop as its 4 (the laptop's kept 1 holding the number),
// made an order of the laptop and sent back, goes under the central office's number 1, by which
// the central office finds its own order: no second copy there. Sent together with the laptop's
// own 1, it waits for a send of its own.
TEST(UpdateOrderPlaces, ACentralOrderStoredUnderAnotherNumberGoesBackUnderTheCentralOfficesNumber)
{
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    const ChaveProduto stocked = stockedMoccasin(two);
    takeThreeOrders(two, stocked);
    ASSERT_EQ(two.send({2, 3}), (QList<int>{2, 3}));
    ASSERT_EQ(two.receive(), (QList<int>{1, 2}));
    ASSERT_TRUE(two.update(no).ok);
    ASSERT_EQ(copyOfSent(laptop, 2), 4);
    makeLocalOrder(laptop.DalmorQuib, 4);
    ASSERT_EQ(centralNumberOf(laptop.DalmorQuib, 4), 1);

    EXPECT_EQ(two.send({1, 4}), QList<int>{1});
    ASSERT_EQ(two.lastSend.numberTaken.size(), 1);
    EXPECT_EQ(two.lastSend.numberTaken[0].pedido, 4);
    ASSERT_EQ(two.receive(), QList<int>{3});
    EXPECT_EQ(two.send({4}), QList<int>{4});
    EXPECT_EQ(two.receive(), QList<int>{1}) << "in the place of the central office's own 1";
    EXPECT_EQ(listOf(two.central(), QStringLiteral("select PEDIDO as N from CAPPED order by 1")), QStringLiteral("1,2,3"));
    EXPECT_EQ(listOf(two.central(), QStringLiteral("select PEDIDOVENDEDOR as N from CAPPED order by PEDIDO")),
              QStringLiteral("2,3,1"));

    const UpdateImportResult result = two.update(no);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.placed.isEmpty()) << result.placed.join('\n').toStdString();
    EXPECT_EQ(laptopOrders(laptop), QStringLiteral("1,2,3"));
    for (int pedido : {1, 2, 3})
        EXPECT_EQ(orderFigures(laptop, pedido), orderFigures(two.central(), pedido)) << pedido;
}

// The laptop's orders 2 and 3 went to the central office (its 1 and 2) and came back; a takeover
// of the central office's master data made before this version left the laptop's numbering at
// the central office's reservations, and the laptop's next order took number 3 again, of the same
// manufacturer, day and sales person as the one it sent under that number. That order is the
// laptop's own, not the central office's 2, which the laptop already holds by its number: every
// update leaves it as typed and each order sent once.
TEST(UpdateOrderPlaces, AnOrderTakenUnderANumberAlreadySentIsNeverTakenForTheCentralOfficesCopyOfTheOldOne)
{
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    const ChaveProduto stocked = stockedMoccasin(two);
    takeThreeOrders(two, stocked);
    QHash<int, QString> figures;
    for (int sent : {2, 3})
        figures.insert(sent, orderFigures(laptop, sent));
    ASSERT_EQ(two.send({2, 3}), (QList<int>{2, 3}));
    ASSERT_EQ(two.receive(), (QList<int>{1, 2}));
    ASSERT_TRUE(two.update(no).ok);
    ASSERT_EQ(laptopOrders(laptop), QStringLiteral("1,2,4"));

    Statement(laptop.DalmorQuibTransFB, QStringLiteral("delete from CONTPED")).exec();
    Statement centralReserved(two.central().DalmorQuibTransFB, QStringLiteral("select PEDIDO from CONTPED"));
    centralReserved.exec();
    while (centralReserved.next())
        Statement(laptop.DalmorQuibTransFB, QStringLiteral("insert into CONTPED values (?)")).exec({centralReserved.value(0)});
    RealisticOrder again = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                             RealisticInstallation::cashCondition());
    again.items[0].product = stocked;
    again.items[0].quantity = 7;
    ASSERT_EQ(two.laptopTakes(again), 3);
    const QString againFigures = orderFigures(laptop, 3);

    for (const char *round : {"first update", "next update"}) {
        SCOPED_TRACE(round);
        const UpdateImportResult result = two.update(no);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(laptopOrders(laptop), QStringLiteral("1,2,3,4"));
        EXPECT_EQ(orderFigures(laptop, 3), againFigures);
        EXPECT_EQ(unsentLocalOrders(laptop.DalmorQuib), (QList<int>{1, 3}));
        for (int sent : {2, 3}) {
            const int copy = copyOfSent(laptop, sent);
            ASSERT_GT(copy, 0) << sent;
            EXPECT_EQ(orderFigures(laptop, copy), figures.value(sent)) << sent;
        }
    }
}

} // namespace repquib::testing

namespace repquib::testing {

// The central office publishes the sales person's update before any order of the period reaches
// it; the laptop then sends its order of the period and, before the central office receives the
// package, takes the update, which carries the period and no order. The order stays on the laptop
// with its figures, named, and the next update, once the central office has taken it, brings it
// back as the central office's.
TEST(UpdateOrderPlaces, ASentOrderStaysWhenTheFileCarriesNoOrderOfItsPeriod)
{
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    RealisticOrder own = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                           RealisticInstallation::cashCondition());
    own.items[0].quantity = 17;
    const int pedido = two.laptopTakes(own);
    const QString figures = orderFigures(laptop, pedido);
    ASSERT_EQ(two.send({pedido}), QList<int>{pedido});

    const UpdateImportResult first = two.update(no);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.orders, 0) << "the file carries no order";
    EXPECT_TRUE(two.questions.isEmpty()) << two.questions.join('\n').toStdString();
    EXPECT_EQ(first.placed, QStringList{QStringLiteral("PEDIDO %1 DESTE COMPUTADOR, ENVIADO PARA A CENTRAL, FICA COMO ESTÁ: "
                                                       "A ATUALIZAÇÃO AINDA NÃO O TRAZ DE VOLTA")
                                            .arg(pedido)});
    EXPECT_EQ(laptopOrders(laptop), QString::number(pedido));
    EXPECT_EQ(orderFigures(laptop, pedido), figures);

    const QList<int> received = two.receive();
    ASSERT_EQ(received.size(), 1);
    const UpdateImportResult next = two.update(no);
    ASSERT_TRUE(next.ok) << next.error.toStdString();
    EXPECT_TRUE(next.placed.isEmpty()) << next.placed.join('\n').toStdString();
    EXPECT_EQ(copyOfSent(laptop, pedido), received[0]);
    EXPECT_EQ(orderFigures(laptop, received[0]), figures);
    EXPECT_TRUE(isOrderFromCentral(laptop.DalmorQuib, received[0]));
}

// A client the laptop registered without a CPF or CNPJ, under a name the update file cannot carry
// whole, goes to the central office with the laptop's order; the central office registers it
// under a code of its own. The update file carries its name with "?" and brings that client back:
// the laptop holds the person once, at the central office's code, under the name it typed, with
// its order and nothing left at the old code; asked to go on, named in the closing list.
TEST(UpdateOrderPlaces, AClientRegisteredHereWithoutANumberComesBackOnceUnderTheCentralOfficesCodeAndItsTypedName)
{
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    importClientWithoutNumber(two.central(), two.centralData().salesPerson(),
                              QStringLiteral("LOJA REGISTRADA NA CENTRAL ANTES DE TUDO"), QStringLiteral("LOJA"));
    const QString name = QStringLiteral("МАГАЗИН ОБУВИ И ОДЕЖДЫ 東京商店 ТОРГОВЛЯ САПОГИ САНДАЛИИ КОЖА МОСКВА ЦЕНТРАЛЬНЫЙ РЫН");
    const QString tradeName = QStringLiteral("ОБУВЬ 東京 ТОРГОВЛЯ САПОГИ САНДАЛИИ КОЖА МОСКВА ЦЕНТ");
    ASSERT_EQ(name.size(), 80);
    ASSERT_EQ(tradeName.size(), 50);
    const int here = importClientWithoutNumber(laptop, two.laptopData().salesPerson(), name, tradeName);
    RealisticOrder order = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                             RealisticInstallation::cashCondition());
    order.client = here;
    const int pedido = two.laptopTakes(order);
    const QString figures = orderFigures(laptop, pedido);
    ASSERT_EQ(two.send({pedido}), QList<int>{pedido});
    ASSERT_EQ(two.receive().size(), 1);
    const int central = Statement(two.central().DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDOVENDEDOR = ?")).scalar({pedido})
                            .toInt();
    ASSERT_NE(central, here) << "the central office gives the client a code of its own";

    // The codes the laptop holds the person at, under its name as typed or as the code page left it.
    const auto codesOfThePerson = [&laptop] {
        return Statement(laptop.DalmorQuib,
                         QStringLiteral("select list(CODIGO) from CLIENTE where NOME starting with ? or NOME starting with ?"))
            .scalar({QStringLiteral("МАГАЗИН"), QString(7, QLatin1Char('?'))})
            .toString();
    };
    const UpdateImportResult result = two.update([](const QString &) { return true; });
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(codesOfThePerson(), QString::number(central)) << "the person once, at the central office's code";
    EXPECT_EQ(Statement(laptop.DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = ?")).scalar({central}).toString().trimmed(),
              name);
    EXPECT_EQ(Statement(laptop.DalmorQuib, QStringLiteral("select NOMEFAN from CLIENTE where CODIGO = ?")).scalar({central})
                  .toString()
                  .trimmed(),
              tradeName);
    const QString nameAt = QStringLiteral("select NOME from CLIENTE where CODIGO = ?");
    EXPECT_EQ(Statement(laptop.DalmorQuib, nameAt).scalar({here}), Statement(two.central().DalmorQuib, nameAt).scalar({here}))
        << "the old code holds the central office's client of that code, or none";
    EXPECT_EQ(listOf(laptop, QStringLiteral("select CODIGOCLIENTE as N from CAPPED")), QString::number(central))
        << "the order sent, back as the central office's copy, on the person";
    const int back = Statement(laptop.DalmorQuib, QStringLiteral("select PEDIDO from CAPPED")).scalar().toInt();
    EXPECT_EQ(orderFigures(laptop, back), figures);
    ASSERT_EQ(result.moved.size(), 1) << result.moved.join('\n').toStdString();
    EXPECT_TRUE(result.moved[0].contains(
        QStringLiteral("AO CLIENTE %1 DA CENTRAL, SEM CNPJ/CPF, EM QUE A CENTRAL REGISTROU OS PEDIDOS ENVIADOS DESTE CLIENTE").arg(central)))
        << result.moved[0].toStdString();
    EXPECT_TRUE(result.unheld.isEmpty()) << result.unheld.join('\n').toStdString();

    // Known by its order once, the person stays the central office's client when a later update no
    // longer brings that order (the central office withdrew it).
    const int centralOrder =
        Statement(two.central().DalmorQuib, QStringLiteral("select PEDIDO from CAPPED where PEDIDOVENDEDOR = ?")).scalar({pedido}).toInt();
    OrderDeletion(two.central()).EliminaPedido(centralOrder);
    const UpdateImportResult later = two.update([](const QString &) { return true; });
    ASSERT_TRUE(later.ok) << later.error.toStdString();
    ASSERT_EQ(Statement(laptop.DalmorQuib, QStringLiteral("select count(*) from CAPPED")).scalar().toInt(), 0) << "withdrawn";
    EXPECT_EQ(codesOfThePerson(), QString::number(central)) << "still the person once, at the central office's code";
    EXPECT_TRUE(later.moved.isEmpty()) << later.moved.join('\n').toStdString();
}

namespace {

class UpdateLookAlikeClients : public ::testing::TestWithParam<LookAlikeClients> {};

} // namespace

// Nothing but a valid number or its own orders sent from the laptop coming back on it makes the
// laptop's client the central office's: after the update the laptop holds every person, each under
// its own name and trade name, its order on its own client with its figures.
TEST_P(UpdateLookAlikeClients, StayTwoPersonsEachWithItsOwnOrders)
{
    const LookAlikeClients &pair = GetParam();
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    const int salesPerson = pair.anotherSalesPersons ? two.centralData().addSalesPerson(QStringLiteral("OUTRO VENDEDOR"), 5.0, 0)
                                                     : two.centralData().salesPerson();
    two.everyClient = pair.anotherSalesPersons; // so that the other's client comes to the laptop
    if (pair.centralCodeTakenFirst)
        importClientWithoutNumber(two.central(), salesPerson, QStringLiteral("LOJA REGISTRADA NA CENTRAL ANTES DE TUDO"),
                                  QStringLiteral("LOJA"));
    const int central = importClientWithoutNumber(two.central(), salesPerson, pair.centralName, QStringLiteral("CALCADOS PELOTAS"));
    const int here =
        importClientWithoutNumber(laptop, two.laptopData().salesPerson(), pair.laptopName, QStringLiteral("CALCADOS CANOAS"));
    ASSERT_EQ(central == here, !pair.centralCodeTakenFirst) << "both computers take the next code of one client list";
    RealisticOrder order = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                             RealisticInstallation::cashCondition());
    order.client = here;
    const int pedido = two.laptopTakes(order);
    const QString figures = orderFigures(laptop, pedido);
    int secondPedido = 0;
    QString secondFigures;
    if (pair.twoOnTheLaptop) {
        order.client = registerSecondLaptopClient(laptop, two.laptopData().salesPerson(), pair.laptopName);
        secondPedido = two.laptopTakes(order);
        secondFigures = orderFigures(laptop, secondPedido);
    }

    // The user keeps the orders and lets the clients move where they must.
    const UpdateImportResult result =
        two.update([](const QString &question) { return question.contains(QStringLiteral("SUBSTITUI CLIENTES")); });
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const QString clientOf = QStringLiteral("select c.NOME, c.NOMEFAN from CAPPED o join CLIENTE c on c.CODIGO = o.CODIGOCLIENTE "
                                            "where o.PEDIDO = ?");
    const QString tradeNamed = QStringLiteral("select count(*) from CLIENTE where NOMEFAN = ?");
    const auto expectOnItsClient = [&](int number, const QString &tradeName, const QString &numberFigures) {
        Statement own(laptop.DalmorQuib, clientOf);
        own.exec({number});
        ASSERT_TRUE(own.next()) << "the order stays on a client; asked:\n" << two.questions.join('\n').toStdString();
        EXPECT_EQ(own.value(0).toString().trimmed(), pair.laptopName);
        EXPECT_EQ(own.value(1).toString().trimmed(), tradeName);
        own.close();
        EXPECT_EQ(orderFigures(laptop, number), numberFigures);
        EXPECT_EQ(Statement(laptop.DalmorQuib, tradeNamed).scalar({tradeName}).toInt(), 1);
    };
    expectOnItsClient(pedido, QStringLiteral("CALCADOS CANOAS"), figures);
    if (pair.twoOnTheLaptop)
        expectOnItsClient(secondPedido, kSecondLaptopTradeName, secondFigures);
    EXPECT_EQ(Statement(laptop.DalmorQuib, QStringLiteral("select list(CODIGO) from CLIENTE where NOMEFAN = ?"))
                  .scalar({QStringLiteral("CALCADOS PELOTAS")})
                  .toString(),
              QString::number(central))
        << "the central office's client at its code";
    for (const QString &line : result.moved)
        EXPECT_FALSE(line.contains(QStringLiteral("DA CENTRAL"))) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ByNameOrCodePage, UpdateLookAlikeClients, lookAlikeClientPairs(), lookAlikePairName);

// The central office renames a client without a number it sent the laptop, and registers another
// client under the old name: the laptop's order not sent yet stays on the client it was taken for,

// A laptop's database older than the marks of the clients made here holds a client without a number
// that nothing tells made here or received. The central office's client of its code is that client
// only under the very same name; under another name, or one alike only through the code page, both
// stay: the laptop's moves to a free code with its order, named.
TEST(UpdateLookAlikeClients, AClientHeldBeforeTheMarksIsTheCentralOfficesOfItsCodeOnlyUnderTheSameName)
{
    const struct {
        const char *what;
        QString laptopName;
        QString centralName;
        bool onePerson;
    } cases[] = {
        {"the same name", QStringLiteral("MARIA SOUZA"), QStringLiteral("MARIA SOUZA"), true},
        {"another name", QStringLiteral("MARIA SOUZA"), QStringLiteral("JOAO PEREIRA"), false},
        {"alike only through the code page", QStringLiteral("東京商店"), QStringLiteral("李四商店"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TwoInstallations two;
        TDMTab &laptop = two.laptop();
        const int here = importClientWithoutNumber(laptop, two.laptopData().salesPerson(), c.laptopName,
                                                   QStringLiteral("CALCADOS CANOAS"));
        RealisticOrder order = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                                 RealisticInstallation::cashCondition());
        order.client = here;
        const int pedido = two.laptopTakes(order);
        asBeforeTheClientMarks(laptop);
        const int central = importClientWithoutNumber(two.central(), two.centralData().salesPerson(), c.centralName,
                                                      QStringLiteral("CALCADOS PELOTAS"));
        ASSERT_EQ(central, here) << "both computers take the next code of one client list";

        const UpdateImportResult result =
            two.update([](const QString &question) { return question.contains(QStringLiteral("SUBSTITUI CLIENTES")); });

        ASSERT_TRUE(result.ok) << result.error.toStdString();
        const QString tradeNameAt = QStringLiteral("select NOMEFAN from CLIENTE where CODIGO = ?");
        EXPECT_EQ(Statement(laptop.DalmorQuib, tradeNameAt).scalar({central}).toString().trimmed(), QStringLiteral("CALCADOS PELOTAS"))
            << "the central office's client at its code";
        const int orderClient =
            Statement(laptop.DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?")).scalar({pedido}).toInt();
        if (c.onePerson) {
            EXPECT_EQ(orderClient, central);
            EXPECT_TRUE(result.moved.isEmpty()) << result.moved.join('\n').toStdString();
        } else {
            EXPECT_NE(orderClient, central);
            EXPECT_EQ(Statement(laptop.DalmorQuib, QStringLiteral("select NOME || ' / ' || NOMEFAN from CLIENTE where CODIGO = ?"))
                          .scalar({orderClient})
                          .toString(),
                      c.laptopName + QStringLiteral(" / CALCADOS CANOAS"))
                << "the laptop's client kept whole, its order on it";
            EXPECT_EQ(result.moved.size(), 1) << result.moved.join('\n').toStdString();
        }
    }
}
// under its code with its new name, and the newcomer stands apart at its own code.
TEST(UpdateLookAlikeClients, ARenamedClientKeepsItsOrderWhileAnotherTakesItsOldName)
{
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    const int salesPerson = two.centralData().salesPerson();
    const QString oldName = QStringLiteral("LOJA CENTRO");
    const int renamed = importClientWithoutNumber(two.central(), salesPerson, oldName, QStringLiteral("CALCADOS PELOTAS"));
    ASSERT_TRUE(two.update([](const QString &) { return true; }).ok);
    RealisticOrder order = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                             RealisticInstallation::cashCondition());
    order.client = renamed;
    const int pedido = two.laptopTakes(order);
    const QString figures = orderFigures(laptop, pedido);

    ASSERT_TRUE(ClientRecord(two.central()).update(renamed, {{QStringLiteral("NOME"), QStringLiteral("LOJA CENTRO NOVA")}}));
    const int newcomer = importClientWithoutNumber(two.central(), salesPerson, oldName, QStringLiteral("CALCADOS RIO GRANDE"));
    ASSERT_NE(newcomer, renamed);
    // The user keeps the order and lets the clients move where they must.
    const UpdateImportResult result =
        two.update([](const QString &question) { return question.contains(QStringLiteral("SUBSTITUI CLIENTES")); });

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(Statement(laptop.DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?")).scalar({pedido}).toInt(),
              renamed);
    EXPECT_EQ(orderFigures(laptop, pedido), figures);
    const QString client = QStringLiteral("select NOME || ' / ' || NOMEFAN from CLIENTE where CODIGO = ?");
    EXPECT_EQ(Statement(laptop.DalmorQuib, client).scalar({renamed}).toString(), QStringLiteral("LOJA CENTRO NOVA / CALCADOS PELOTAS"));
    EXPECT_EQ(Statement(laptop.DalmorQuib, client).scalar({newcomer}).toString(), QStringLiteral("LOJA CENTRO / CALCADOS RIO GRANDE"));
    EXPECT_TRUE(result.moved.isEmpty()) << result.moved.join('\n').toStdString();
    for (const QString &question : std::as_const(two.questions))
        EXPECT_FALSE(question.contains(QStringLiteral("SUBSTITUI CLIENTES"))) << question.toStdString();
}

} // namespace repquib::testing

namespace {

// The figures of every order a computer holds, each once as many times as it holds them.
QStringList everyOrdersFigures(TDMTab &dm)
{
    QStringList figures;
    Statement orders(dm.DalmorQuib, QStringLiteral("select PEDIDO from CAPPED order by PEDIDO"));
    orders.exec();
    QList<int> numbers;
    while (orders.next())
        numbers << orders.value(0).toInt();
    orders.close();
    for (int pedido : numbers)
        figures << orderFigures(dm, pedido);
    return figures;
}

} // namespace

// Two laptops of one sales person number their orders from 1: A takes its 1 for the installation's
// client, B its 1, of half the pieces, for another client of the central office, of the same
// manufacturer and day. A's reaches the central office first; B's is asked about there, the
// question naming both, and answered Não (left out) or Sim (stored beside A's, which stays). Each
// laptop's update leaves its own order whole, once, and brings the central office's others beside
// it: no order is lost anywhere.
TEST(UpdateOrderPlaces, TwoLaptopsOrdersOfOneNumberStayTwoOrdersOnEachLaptopWhateverTheCentralOfficeAnswered)
{
    for (const bool importedAgain : {false, true}) {
        SCOPED_TRACE(importedAgain ? "Sim" : "Não");
        TwoInstallations two;
        const int other = two.centralData().addClient(QStringLiteral("LOJA DO OUTRO LAPTOP"), QStringLiteral("OUTRO"),
                                                      RealisticInstallation::cnpj(55667788));
        ASSERT_TRUE(two.update(no).ok);
        ASSERT_TRUE(two.updateSecond(no).ok);
        const RealisticOrder ofA = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                                     RealisticInstallation::cashCondition());
        RealisticOrder ofB = two.secondLaptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                                     RealisticInstallation::cashCondition());
        ofB.client = other;
        ofB.items[0].quantity /= 2;
        const int a = two.laptopTakes(ofA);
        const int b = two.secondLaptopTakes(ofB);
        ASSERT_EQ(a, b) << "both number from 1";
        const QString figuresOfA = orderFigures(two.laptop(), a);
        const QString figuresOfB = orderFigures(two.secondLaptop(), b);
        ASSERT_NE(figuresOfA, figuresOfB);

        ASSERT_EQ(two.send({a}), QList<int>{a});
        ASSERT_EQ(two.receive().size(), 1);
        ASSERT_EQ(two.sendFromSecond({b}), QList<int>{b});
        two.receptionDialog.answer = importedAgain;
        two.receive();
        ASSERT_EQ(two.receptionDialog.questions.size(), 1);
        EXPECT_TRUE(two.receptionDialog.questions[0].startsWith(
            QStringLiteral("PEDIDO: %1 - ESTA BASE JÁ TEM DE OUTRO PEDIDO DESSE NÚMERO DESSE VENDEDOR: PEDIDO ").arg(a)))
            << two.receptionDialog.questions[0].toStdString();
        EXPECT_EQ(firstValue(two.central().DalmorQuib, QStringLiteral("select count(*) from CAPPED where PEDIDOVENDEDOR = ?"), {a})
                      .toInt(),
                  importedAgain ? 2 : 1);

        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first updates" : "next updates");
            ASSERT_TRUE(two.updateSecond(no).ok);
            ASSERT_TRUE(two.update(no).ok);
            const QStringList onA = everyOrdersFigures(two.laptop());
            const QStringList onB = everyOrdersFigures(two.secondLaptop());
            EXPECT_EQ(onA.count(figuresOfA), 1) << onA.join(QLatin1String(" | ")).toStdString();
            EXPECT_EQ(onB.count(figuresOfB), 1) << onB.join(QLatin1String(" | ")).toStdString();
            // The central office's orders of that number come to the laptop that did not send them.
            EXPECT_EQ(onA.count(figuresOfB), importedAgain ? 1 : 0);
            EXPECT_EQ(onB.count(figuresOfA), 1);
        }
    }
}

// The central office changes the day and the pieces of an order the laptop sent (037) and
// calculates it again: the order the update brings back is the laptop's, which takes the central
// office's day and figures; the laptop holds it once, at this update and the next.
TEST(UpdateOrderPlaces, ASentOrderTheCentralOfficeReDatedAndRePiecedComesBackAsTheLaptopsOwn)
{
    TwoInstallations two;
    const int pedido = two.laptopTakes(two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                                        RealisticInstallation::cashCondition()));
    const QString figures = orderFigures(two.laptop(), pedido);
    ASSERT_EQ(two.send({pedido}), QList<int>{pedido});
    const QList<int> received = two.receive();
    ASSERT_EQ(received.size(), 1);
    TDMTab &central = two.central();
    Statement(central.DalmorQuib, QStringLiteral("update CAPPED set DATAPEDIDO = ? where PEDIDO = ?"))
        .exec({QDate(2026, 3, 9), received[0]});
    Statement(central.DalmorQuib, QStringLiteral("update IMPPED set T1 = T1 + 2, QTDTOTAL = QTDTOTAL + 2 where PEDIDO = ?"))
        .exec({received[0]});
    QTemporaryDir copies;
    CalculationRequest request;
    request.recalculation.pedido = received[0];
    request.parEmp = readManufacturerFlags(central, RealisticInstallation::kSharingCode).text();
    request.dataEntregaD = QStringLiteral("01/04/2026");
    ASSERT_TRUE(OrderCalculation(central, copies.path()).CalPedIDOClick(request).done);
    const QString changed = orderFigures(central, received[0]);
    ASSERT_NE(changed, figures);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first update" : "next update");
        ASSERT_TRUE(two.update(no).ok);
        EXPECT_EQ(everyOrdersFigures(two.laptop()), QStringList{changed});
        EXPECT_EQ(scalar(two.laptop().DalmorQuib, QStringLiteral("select max(DATAPEDIDO) from CAPPED")).toDate(),
                  QDate(2026, 3, 9));
    }
}
