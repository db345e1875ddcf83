// The clients of the orders a sales person's update file carries: published at the central
// office by the publisher, imported on the sales person's computer.
#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/remote_update/update_folder.h"
#include "exchange/remote_update/update_import.h"
#include "exchange/remote_update/update_publication.h"
#include "exchange/remote_update/update_records.h"
#include "tests/realistic/realistic_installation.h"
#include "tests/registered_client.h"
#include "tests/remote_update/two_installations.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// A client's registration as a computer holds it: name, CNPJ, situation and sales person.
QStringList registration(TDMTab &dm, int code)
{
    Statement select(dm.DalmorQuib, QStringLiteral("select NOME, CGC, SITUACAO, CODVEN from CLIENTE where CODIGO = ?"));
    select.exec({code});
    if (!select.next())
        return {};
    return {select.value(0).toString(), select.value(1).toString(), select.value(2).toString(), select.value(3).toString()};
}

// The name and CNPJ of the client an order is stored under, through its code.
QStringList clientOfOrder(TDMTab &dm, int pedido)
{
    Statement select(dm.DalmorQuib, QStringLiteral("select c.NOME, c.CGC from CAPPED o join CLIENTE c on c.CODIGO = "
                                                   "o.CODIGOCLIENTE where o.PEDIDO = ?"));
    select.exec({pedido});
    if (!select.next())
        return {};
    return {select.value(0).toString(), select.value(1).toString()};
}

// A client of the central office, registered in the client window, with the orders taken for it.
struct CentralClient {
    const char *what;
    QString name;                              // in the full width of its column
    QVariantMap registration;                  // over an active client of the file's sales person
    std::vector<std::pair<int, QDate>> orders; // each by its sales person and date
    bool sentAlone;                            // in the sales person's file
    bool sentWithAll;                          // in it with "Quero enviar todos os clientes"
    int code = 0;                              // given for the installation's own clients
    std::vector<int> pedidos = {};
};

// An order of a sales person, in the period of the file (March 2026) but for another client,
// or for a deactivated or potential one, arrives on the sales person's computer with that client;
// other clients stay out of the file as before.
TEST(UpdateOrderClients, EveryOrderOfTheFileArrivesWithItsClientWhoeverAndWhateverItIs)
{
    TestDatabases centralSet;
    std::unique_ptr<TDMTab> central = centralSet.dataModule();
    RealisticInstallation office(*central);
    for (FbConnection *c : {&central->DalmorQuib, &central->DalmorQuibTransFB, &central->DalmorLocalFB})
        c->open();
    const int own = office.salesPerson();
    const int other = office.releasingSalesPerson();
    const QDate march(2026, 3, 16);
    const QDate april(2026, 4, 10);

    std::vector<CentralClient> clients{
        {"another sales person's client, two orders of this one",
         QStringLiteral("CALÇADOS E CONFECÇÕES SÃO JOÃO DA BOA VISTA COMÉRCIO ATACADISTA DE ARTIGOS COURO"),
         {{"CODVEN", other}}, {{own, march}, {own, QDate(2026, 3, 31)}}, true, true},
        {"a deactivated client of this sales person, an order of his",
         QStringLiteral("SAPATARIA GONÇALVES & FILHO COMÉRCIO VAREJISTA DE CALÇADOS E BOLSAS DE VILA NOVA"),
         {{"SITUACAO", 1}}, {{own, march}}, true, true},
        {"a potential client of another sales person, an order of this one",
         QStringLiteral("MAGAZINE ÁGUA BRANCA COMÉRCIO DE ROUPAS, CALÇADOS E ACESSÓRIOS FEMININOS EIRELI."),
         {{"SITUACAO", 3}, {"CODVEN", other}}, {{own, QDate(2026, 3, 1)}}, true, true},
        {"another sales person's client, only that one's orders",
         QStringLiteral("BOUTIQUE PÉ DE ANJO CALÇADOS INFANTIS, MODA BEBÊ E ARTIGOS P/ PRESENTES LTDA EPP"),
         {{"CODVEN", other}}, {{other, march}}, false, true},
        {"a deactivated client, an order of this sales person in April",
         QStringLiteral("ATACADÃO DOS CALÇADOS ESTRELA DO SUL DISTRIBUIDORA DE SANDÁLIAS E CHINELOS LTDA."),
         {{"SITUACAO", 1}}, {{own, april}}, false, false},
    };
    // The sales person's own clients, one with an order of his and one without.
    clients.push_back({"this sales person's client, an order of his", {}, {}, {{own, march}}, true, true, office.client()});
    clients.push_back({"this sales person's client without an order", {}, {}, {}, true, true, office.otherClient()});
    int root = 22333400;
    for (CentralClient &client : clients) {
        if (client.code == 0)
            client.code = office.addClient(client.name, client.name.left(50).trimmed(),
                                           RealisticInstallation::cnpj(++root), client.registration);
        for (const auto &[salesPerson, date] : client.orders) {
            RealisticOrder order = office.orderOfAThousand(RealisticInstallation::kWithSizeGrids,
                                                           RealisticInstallation::cashCondition());
            order.client = client.code;
            order.salesPerson = salesPerson;
            order.date = date;
            client.pedidos.push_back(office.addOrder(order));
        }
    }

    const QString entry = salesPersonEntry(
        own, firstValue(central->DalmorQuibTransFB, QStringLiteral("select NOME from VENDEDOR where CODIGO = ?"), {own})
                 .toString());
    QTemporaryDir cloud;
    const QString dropbox = cloud.filePath(QStringLiteral("Dropbox/AtualizacaoRemotaQuib/"));
    ASSERT_TRUE(QDir().mkpath(dropbox));
    for (const bool allClients : {false, true}) {
        SCOPED_TRACE(allClients ? "every client" : "the sales person's clients");
        UpdatePublisher publisher(*central, dropbox);
        publisher.setSectionWriters(salesPersonFileWriters());
        const PublicationReport published =
            publisher.publish({entry, false, allClients, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")});
        ASSERT_EQ(published.result, PublicationResult::Published) << published.error.toStdString();

        // The sales person's computer, its master data the central office's.
        TestDatabases laptopSet;
        std::unique_ptr<TDMTab> laptop = laptopSet.dataModule();
        RealisticInstallation laptopInstallation(*laptop);
        const UpdateImportResult imported = ImportaAtualizacaoRemota(
            *laptop, updateFilePath(dropbox, published.name), {}, [](const QString &) { return true; });
        ASSERT_TRUE(imported.ok) << imported.error.toStdString();
        EXPECT_TRUE(imported.dropped.isEmpty()) << imported.dropped.join('\n').toStdString();

        int sent = 0;
        for (const CentralClient &client : clients) {
            SCOPED_TRACE(client.what);
            const bool expected = allClients ? client.sentWithAll : client.sentAlone;
            sent += expected ? 1 : 0;
            EXPECT_EQ(registration(*laptop, client.code), expected ? registration(*central, client.code) : QStringList());
            for (std::size_t i = 0; i < client.pedidos.size(); ++i) {
                const auto &[salesPerson, date] = client.orders[i];
                const bool carried = salesPerson == own && date.month() == 3;
                EXPECT_EQ(clientOfOrder(*laptop, client.pedidos[i]),
                          carried ? clientOfOrder(*central, client.pedidos[i]) : QStringList())
                    << "order " << client.pedidos[i];
            }
        }
        EXPECT_EQ(published.records.clients, sent) << "each client once";
    }
}

} // namespace

namespace {

// Names in the full width of the client's columns (80 and 50 characters), in the scripts the
// agency's clients write them in.
const QString kCairoName = QStringLiteral("القاهرة 0001 لتجارة الأحذية والملابس الجاهزة والإكسسوارات الجلدية المحدودة - فرع");
const QString kCairoTrade = QStringLiteral("القاهرة 0001 للأحذية والملابس الجاهزة والإكسسوارات");
const QString kMoscowName = QStringLiteral("ТОРГОВЛЯ 0003 ОБУВЬЮ И ОДЕЖДОЙ МОСКОВСКИЙ ТОРГОВЫЙ ДОМ ОБЩЕСТВО С ОГРАНИЧЕННОЙ О");
const QString kMoscowTrade = QStringLiteral("ТОРГОВЛЯ 0003 ОБУВЬЮ МОСКОВСКИЙ ТОРГОВЫЙ ДОМ ЦЕНТР");

// The number a client without one is registered with.
const QString kNoNumber = QStringLiteral("00.000.000/0000-00");

// "Não" to every question: nothing of the laptop's goes.
bool keepEverything(const QString &)
{
    return false;
}

// The laptop's orders standing on a client code, by number.
QList<int> ordersOnClient(TDMTab &dm, int client)
{
    Statement orders(dm.DalmorQuib, QStringLiteral("select PEDIDO from CAPPED where CODIGOCLIENTE = ? order by PEDIDO"));
    orders.exec({client});
    QList<int> numbers;
    while (orders.next())
        numbers << orders.value(0).toInt();
    return numbers;
}

// The laptop's order that holds the central office's order of that number: stored under it, or
// under another recorded for it.
int laptopCopyOfCentral(TDMTab &dm, int central)
{
    return Statement(dm.DalmorQuib, QStringLiteral("select first 1 c.PEDIDO from CAPPED c join PEDCEN m on m.PEDIDO = "
                                                   "c.PEDIDO left join PEDCENNUM n on n.PEDIDO = c.PEDIDO where "
                                                   "coalesce(n.NUMEROCENTRAL, c.PEDIDO) = ?"))
        .scalar({central})
        .toInt();
}

} // namespace

// The central office takes an order for its client القاهرة and then deletes the client ("Cliente
// com pedidos - Confirma exclusão?": the order stays under the client's code). The sales person's
// update carries the order without a client. On the laptop that code is
//  - held by ТОРГОВЛЯ, registered there, another person: the order is not filed on it;
//  - free: the order is not filed on no client;
// in either case it is left out and named, and the laptop's client keeps its own history whole;
//  - held by the laptop's copy of القاهرة, which an earlier update brought: the order is its own.
TEST(UpdateOrderClients, AnOrderOfAClientTheCentralOfficeDeletedIsNeverFiledOnAnotherPersonOrOnNone)
{
    ASSERT_EQ(kCairoName.size(), 80);
    ASSERT_EQ(kCairoTrade.size(), 50);
    ASSERT_EQ(kMoscowName.size(), 80);
    ASSERT_EQ(kMoscowTrade.size(), 50);
    enum class AtTheCode { AnotherPerson, Nothing, TheSameClient };
    for (const AtTheCode at : {AtTheCode::AnotherPerson, AtTheCode::Nothing, AtTheCode::TheSameClient}) {
        SCOPED_TRACE(at == AtTheCode::AnotherPerson ? "another person at the code"
                     : at == AtTheCode::Nothing     ? "no client at the code"
                                                    : "the same client at the code");
        TwoInstallations two;
        TDMTab &laptop = two.laptop();
        TDMTab &central = two.central();
        const int cairo = two.centralData().addClient(kCairoName, kCairoTrade, RealisticInstallation::cnpj(71222333));
        RealisticOrder order = two.centralData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                                  RealisticInstallation::termCondition());
        order.client = cairo;
        order.items[0].quantity = 23;
        const int centralOrder = two.centralData().addOrder(order);

        QList<int> laptopOwn;
        if (at == AtTheCode::TheSameClient) {
            ASSERT_TRUE(two.update(keepEverything).ok);
            ASSERT_EQ(laptopCopyOfCentral(laptop, centralOrder), centralOrder);
        } else if (at == AtTheCode::AnotherPerson) {
            ASSERT_EQ(two.laptopData().addClient(kMoscowName, kMoscowTrade, RealisticInstallation::cnpj(73444555)), cairo)
                << "the same code on both computers";
            RealisticOrder own = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                                   RealisticInstallation::cashCondition());
            own.client = cairo;
            own.items[0].quantity = 7;
            laptopOwn << two.laptopTakes(own);
            own.items[0].quantity = 9;
            laptopOwn << two.laptopTakes(own);
            ASSERT_EQ(two.send({laptopOwn[0]}), QList<int>{laptopOwn[0]}) << "one sent, one not";
        }
        QHash<int, QString> ownFigures;
        for (int pedido : laptopOwn)
            ownFigures.insert(pedido, orderFigures(laptop, pedido));
        removeClientKeepingOrders(central, two.centralFolder(), cairo);

        const UpdateImportResult result = two.update(keepEverything);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_TRUE(two.questions.isEmpty() || at == AtTheCode::AnotherPerson) << two.questions.join('\n').toStdString();
        EXPECT_TRUE(result.moved.isEmpty()) << result.moved.join('\n').toStdString();
        switch (at) {
        case AtTheCode::AnotherPerson:
        case AtTheCode::Nothing: {
            const QString why = at == AtTheCode::Nothing
                ? QStringLiteral("o cliente %1 não veio na atualização nem está neste computador").arg(cairo)
                : QStringLiteral("o cliente %1 não veio na atualização e o cliente %1 deste computador, %2, é outra "
                                 "pessoa")
                      .arg(cairo)
                      .arg(kMoscowName);
            EXPECT_EQ(result.dropped.size(), 1) << result.dropped.join('\n').toStdString();
            EXPECT_TRUE(result.dropped.value(0).endsWith(QStringLiteral(": pedido %1: %2; o pedido recebido, seus itens e "
                                                                  "descontos não foram importados")
                                                       .arg(centralOrder)
                                                       .arg(why)))
                << result.dropped.value(0).toStdString();
            EXPECT_EQ(laptopCopyOfCentral(laptop, centralOrder), 0);
            EXPECT_EQ(ordersOnClient(laptop, cairo), laptopOwn) << "its own history, and nothing else";
            for (int pedido : laptopOwn)
                EXPECT_EQ(orderFigures(laptop, pedido), ownFigures.value(pedido)) << pedido;
            if (at == AtTheCode::AnotherPerson) {
                EXPECT_EQ(registration(laptop, cairo).value(0), kMoscowName);
            }
            break;
        }
        case AtTheCode::TheSameClient:
            EXPECT_TRUE(result.dropped.isEmpty()) << result.dropped.join('\n').toStdString();
            EXPECT_EQ(laptopCopyOfCentral(laptop, centralOrder), centralOrder);
            EXPECT_EQ(ordersOnClient(laptop, cairo), QList<int>{centralOrder});
            EXPECT_EQ(orderFigures(laptop, centralOrder), orderFigures(central, centralOrder));
            break;
        }
    }
}

// The laptop holds the central office's client القاهرة and its order, from an earlier update. The
// central office takes a second order for the client and then deletes it, keeping its orders: its
// code may go to another person since. The update carries both orders without a client: the first,
// known here on the laptop's القاهرة, is its own again; the second, which nothing here ties to that
// client, is left out and named, never filed on it.
TEST(UpdateOrderClients, AnOrderTheFileBringsWithoutItsClientIsFiledOnTheClientOfItsCodeOnlyWhenKnownThere)
{
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    TDMTab &central = two.central();
    const int cairo = two.centralData().addClient(kCairoName, kCairoTrade, RealisticInstallation::cnpj(71222333));
    RealisticOrder order = two.centralData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                              RealisticInstallation::termCondition());
    order.client = cairo;
    order.items[0].quantity = 23;
    const int known = two.centralData().addOrder(order);
    ASSERT_TRUE(two.update(keepEverything).ok);
    ASSERT_EQ(laptopCopyOfCentral(laptop, known), known);
    order.items[0].quantity = 29;
    const int later = two.centralData().addOrder(order);
    removeClientKeepingOrders(central, two.centralFolder(), cairo);

    const UpdateImportResult result = two.update(keepEverything);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(laptopCopyOfCentral(laptop, known), known);
    EXPECT_EQ(laptopCopyOfCentral(laptop, later), 0);
    EXPECT_EQ(ordersOnClient(laptop, cairo), QList<int>{known});
    EXPECT_EQ(orderFigures(laptop, known), orderFigures(central, known));
    ASSERT_EQ(result.dropped.size(), 1) << result.dropped.join('\n').toStdString();
    EXPECT_TRUE(result.dropped.value(0).contains(
        QStringLiteral(": pedido %1: o cliente %2 não veio na atualização e o pedido não está neste computador no cliente %2")
            .arg(later)
            .arg(cairo)))
        << result.dropped.value(0).toStdString();
    EXPECT_EQ(Statement(laptop.DalmorQuib, QStringLiteral("select CGC from CLIENTE where CODIGO = ?")).scalar({cairo}).toString().trimmed(),
              RealisticInstallation::cnpj(71222333))
        << "the laptop's client of the code stays as it was";
}

// The laptop's order for its client ТОРГОВЛЯ went to the central office, which registered the
// client from the package and then deleted it, keeping the order. The update carries the order
// without its client: it is left out, named, and the laptop's own order stays as it was, on its
// own client, with its figures.
TEST(UpdateOrderClients, TheLaptopsOwnOrderWhoseClientTheCentralOfficeDeletedStaysAsItWas)
{
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    TDMTab &central = two.central();
    const int moscow = two.laptopData().addClient(kMoscowName, kMoscowTrade, RealisticInstallation::cnpj(73444555));
    RealisticOrder own = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                           RealisticInstallation::cashCondition());
    own.client = moscow;
    own.items[0].quantity = 31;
    const int pedido = two.laptopTakes(own);
    const QString figures = orderFigures(laptop, pedido);
    ASSERT_EQ(two.send({pedido}), QList<int>{pedido});
    const QList<int> received = two.receive();
    ASSERT_EQ(received.size(), 1);
    const int centralClient = Statement(central.DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?"))
                                  .scalar({received[0]})
                                  .toInt();
    ASSERT_EQ(registration(central, centralClient).value(0), kMoscowName);
    removeClientKeepingOrders(central, two.centralFolder(), centralClient);

    const UpdateImportResult result = two.update(keepEverything);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(two.questions.isEmpty()) << two.questions.join('\n').toStdString();
    EXPECT_EQ(result.dropped.size(), 1) << result.dropped.join('\n').toStdString();
    EXPECT_TRUE(result.dropped.value(0).contains(QStringLiteral(": pedido %1: o cliente %2 não veio na atualização")
                                                     .arg(received[0])
                                                     .arg(centralClient)))
        << result.dropped.value(0).toStdString();
    EXPECT_EQ(orderFigures(laptop, pedido), figures);
    EXPECT_EQ(ordersOnClient(laptop, moscow), QList<int>{pedido});
    EXPECT_EQ(laptopCopyOfCentral(laptop, received[0]), 0);
    EXPECT_EQ(registration(laptop, moscow).value(0), kMoscowName);
}

// The central office registers ΥΠΟΔΗΜΑΤΑ without a tax number (the zero CNPJ of a client without
// one) and the sales person's update carries its name with "?" for the Greek letters, as the
// file's code page makes it. The laptop takes two orders for it and sends them one package at a
// time: the central office files both on its own client ΥΠΟΔΗΜΑΤΑ, whose name stays whole, and
// registers no client of the "?" name.
TEST(UpdateOrderClients, AnOrderForAClientWithoutANumberWhoseNameCameWithQuestionMarksGoesToTheCentralOfficesClient)
{
    const QString name = QStringLiteral("ΥΠΟΔΗΜΑΤΑ 0001 ΥΠΟΔΗΜΑΤΑ ΥΠΟΔΗΜΑΤΑ ΘΕΣΣΑΛΟΝΙΚΗ ΚΑΤΑΣΤΗΜΑ ΕΜΠΟΡΙΟ ΚΑΤΑΣΤΗΜΑ ΚΑΤΑΣ");
    const QString trade = QStringLiteral("ΥΠΟΔΗΜΑΤΑ 0001 ΘΕΣΣΑΛΟΝΙΚΗ ΚΑΤΑΣΤΗΜΑ ΕΜΠΟΡΙΟ ΚΑΤΑΣ");
    ASSERT_EQ(name.size(), 80);
    ASSERT_EQ(trade.size(), 50);
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    TDMTab &central = two.central();
    const int client = two.centralData().addClient(name, trade, kNoNumber);
    const auto clientsOfThatNumber = [&central] {
        return Statement(central.DalmorQuib, QStringLiteral("select count(*) from CLIENTE where CGC = ?"))
            .scalar({kNoNumber})
            .toInt();
    };
    const int before = clientsOfThatNumber();
    ASSERT_TRUE(two.update(keepEverything).ok);
    const QString carried = registration(laptop, client).value(0);
    ASSERT_TRUE(carried.startsWith(QStringLiteral("????????? 0001 ????????? ")))
        << "the name as the update carries it: " << carried.toStdString();

    QList<int> centralOrders;
    for (const double pieces : {14.0, 3.0}) {
        RealisticOrder order = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                                 RealisticInstallation::cashCondition());
        order.client = client;
        order.items[0].quantity = pieces;
        const int pedido = two.laptopTakes(order);
        ASSERT_EQ(two.send({pedido}), QList<int>{pedido});
        const QList<int> received = two.receive();
        ASSERT_EQ(received.size(), 1) << pieces;
        centralOrders << received[0];
        EXPECT_EQ(orderFigures(central, received[0]), orderFigures(laptop, pedido)) << pieces;
    }
    EXPECT_EQ(ordersOnClient(central, client), centralOrders);
    EXPECT_EQ(clientsOfThatNumber(), before) << "no second client";
    EXPECT_EQ(Statement(central.DalmorQuib, QStringLiteral("select count(*) from CLIENTE where NOME = ?")).scalar({carried}).toInt(),
              0);
    EXPECT_EQ(registration(central, client).value(0), name);
}

// The central office takes its own order for the laptop's client, manufacturer and sales person,
// of the day the laptop then takes its own order, not sent yet, under the same number. The update
// asks whether to give the laptop's order up; kept, it stays as typed, and the central office's
// order comes beside it under the next free number, known by the central office's and named.
TEST(UpdateOrderClients, TheCentralOfficesOrderOfANumberTheLaptopsUnsentOrderHoldsComesBesideTheOneKept)
{
    TwoInstallations two;
    TDMTab &laptop = two.laptop();
    TDMTab &central = two.central();
    RealisticOrder order = two.centralData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                              RealisticInstallation::cashCondition());
    order.items[0].quantity = 12;
    const int atTheOffice = two.centralData().addOrder(order);
    order.items[0].quantity = 7;
    const int own = two.laptopTakes(order);
    ASSERT_EQ(own, atTheOffice) << "the same number on both computers";
    const QString ownFigures = orderFigures(laptop, own);

    const UpdateImportResult result = two.update(keepEverything);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(two.questions.size(), 1) << two.questions.join('\n').toStdString();
    EXPECT_TRUE(result.dropped.isEmpty()) << result.dropped.join('\n').toStdString();
    const int beside = laptopCopyOfCentral(laptop, atTheOffice);
    ASSERT_NE(beside, 0) << "the central office's order is on the laptop";
    EXPECT_NE(beside, own);
    EXPECT_EQ(result.placed, QStringList{QStringLiteral("PEDIDO %1 DA CENTRAL GRAVADO NESTE COMPUTADOR COMO PEDIDO %2: O "
                                                        "NÚMERO %1 É DO PEDIDO %1 DESTE COMPUTADOR, AINDA NÃO ENVIADO PARA "
                                                        "A CENTRAL")
                                             .arg(atTheOffice)
                                             .arg(beside)});
    EXPECT_EQ(orderFigures(laptop, beside), orderFigures(central, atTheOffice));
    EXPECT_EQ(orderFigures(laptop, own), ownFigures) << "the laptop's own, as typed";
    EXPECT_EQ(ordersOnClient(laptop, order.client), (QList<int>{own, beside}));
}

// The laptop registers MARIA SOUZA of Canoas without a tax number at the code after those the
// update brought; the central office, after that update, registers its own MARIA SOUZA of Pelotas
// at the same code, and holds another of that name sent down before. The laptop's orders of its
// own client reach the central office through the cloud folder: its client is registered there as
// the person it is, named in the closing, and takes this and the next order; the orders of the
// central office's client the laptop holds from the update stay on that client, and the central
// office's clients stay as they were.
TEST(UpdateOrderClients, ALaptopsOwnClientWithoutANumberIsRegisteredApartFromTheCentralOfficesOfItsNameOrCode)
{
    const QString name = QStringLiteral("MARIA SOUZA");
    TwoInstallations two;
    TDMTab &central = two.central();
    const int sentDown = two.centralData().addClient(name, name, kNoNumber, {{QStringLiteral("CIDADE"), QStringLiteral("BAGÉ")}});
    ASSERT_TRUE(two.update(keepEverything).ok);
    const int canoas = two.laptopData().addClient(name, name, kNoNumber, {{QStringLiteral("CIDADE"), QStringLiteral("CANOAS")}});
    const int pelotas = two.centralData().addClient(name, name, kNoNumber, {{QStringLiteral("CIDADE"), QStringLiteral("PELOTAS")}});
    ASSERT_EQ(pelotas, canoas) << "both took the code after the same clients";
    const QString clientsSql = QStringLiteral("select list(CODIGO || ':' || CIDADE) from (select CODIGO, CIDADE from CLIENTE "
                                              "where NOME = ? order by CODIGO)");
    const QString before = Statement(central.DalmorQuib, clientsSql).scalar({name}).toString();

    const auto sendOrderOf = [&](int client) {
        RealisticOrder order = two.laptopData().orderOfAThousand(RealisticInstallation::kSharingCode,
                                                                 RealisticInstallation::cashCondition());
        order.client = client;
        const int pedido = two.laptopTakes(order);
        EXPECT_EQ(two.send({pedido}), QList<int>{pedido});
        const QList<int> received = two.receive();
        EXPECT_EQ(received.size(), 1);
        return received.value(0);
    };
    const int ofSentDown = sendOrderOf(sentDown);
    EXPECT_EQ(ordersOnClient(central, sentDown), QList<int>{ofSentDown});
    const int first = sendOrderOf(canoas);
    const int registered = Statement(central.DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?"))
                               .scalar({first})
                               .toInt();
    EXPECT_NE(registered, pelotas);
    EXPECT_NE(registered, sentDown);
    EXPECT_EQ(Statement(central.DalmorQuib, clientsSql).scalar({name}).toString(),
              before + QStringLiteral(",%1:CANOAS").arg(registered));
    const QString closing = two.lastReception.closingMessage(QStringLiteral("RECEBIDOS"));
    EXPECT_TRUE(closing.contains(
        QStringLiteral("CLIENTE SEM CNPJ/CPF CADASTRADO: %1 - %2, O CLIENTE %3 DO COMPUTADOR DO VENDEDOR")
            .arg(QString::number(registered), name, QString::number(canoas))))
        << closing.toStdString();

    const int second = sendOrderOf(canoas);
    EXPECT_EQ(ordersOnClient(central, registered), (QList<int>{first, second}));
    EXPECT_TRUE(ordersOnClient(central, pelotas).isEmpty());
    EXPECT_EQ(Statement(central.DalmorQuib, clientsSql).scalar({name}).toString(),
              before + QStringLiteral(",%1:CANOAS").arg(registered))
        << "no third client";
}
