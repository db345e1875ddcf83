// The client a phone's order goes under. The order names its client by the CNPJ or CPF the phone
// holds and by the server's code of the client: a number that tells one client apart finds it;
// where it tells nobody apart (the zero number of a client without one, a blank one, one two
// clients carry), the server's code does when its client carries that number, or the phone client
// the same run registers with it. An order none of them gives one client stays on the server, named,
// and F9 says so beforehand.
#include "data/dmservidor.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "exchange/server_link/server_methods.h"
#include "exchange/server_link/server_reception.h"
#include "platform/rest_client.h"
#include "platform/windows1252.h"
#include "spreadsheets/client_import.h"
#include "spreadsheets/client_line.h"
#include "tests/patience.h"
#include "tests/registered_client.h"
#include "tests/server_link/central_server.h"
#include "tests/spreadsheets/client_sheet.h"

#include <gtest/gtest.h>

namespace repquib {
namespace {

using testing::CentralServer;

const QString kGaucha = QStringLiteral("GAÚCHA 0001 IRMÃOS AÇÚCAR CONFECÇÕES LTDA");
const QString kPecas = QStringLiteral("PEÇAS 0002 COMÉRCIO SÃO IRMÃOS");
const QString kCentro = QStringLiteral("LOJA CENTRO 0003 CALÇADOS");
const QString kCentroCnpj = QStringLiteral("11.222.333/0001-81");
// What a phone may send for a client without a number.
const QString kBlank = QStringLiteral("");

class PhoneOrderClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SharedQuery products(QStringLiteral("QProdutos"), dm->DalmorQuibTransFB);
        insertRow(products, schemaTable(QStringLiteral("PRODUTO")),
                  {{QStringLiteral("COD_LINHA"), 1}, {QStringLiteral("COD_CLASSE"), 1}, {QStringLiteral("SEQ_USUARIO"), 1},
                   {QStringLiteral("COD_DA_FABRICA"), QStringLiteral("P1")}, {QStringLiteral("ESTOQUE"), 1000}});
        // The central office's clients, imported from a sheet kept by hand (050): two without a
        // tax number, as the import takes them (the zero CNPJ), and one with its CNPJ.
        ASSERT_EQ(testing::importClientSheet(*dm, {{QStringLiteral("NOME"), QStringLiteral("CNPJ")},
                                                   {kGaucha, kZeroCnpj},
                                                   {kPecas, kZeroCnpj},
                                                   {kCentro, kCentroCnpj}}),
                  3);
        gaucha = clientNamed(kGaucha);
        pecas = clientNamed(kPecas);
        centro = clientNamed(kCentro);
        ASSERT_TRUE(gaucha != 0 && pecas != 0 && centro != 0);
        ASSERT_EQ(firstValue(QStringLiteral("select CGC from CLIENTE where CODIGO = ?"), {pecas}).toString(), kZeroCnpj);
    }

    bool start()
    {
        if (!central.start())
            return false;
        connection.settings.host = QStringLiteral("127.0.0.1");
        connection.settings.port = central.port();
        connection.settings.connectTimeoutMs = testing::kPatienceMs;
        connection.settings.replyTimeoutMs = testing::kPatienceMs;
        return true;
    }

    // An order of one piece of P1 at 10,00 waiting on the server.
    void addOrder(int pedido, const QString &cnpj, int codCli)
    {
        central.addOrder(pedido, cnpj, codCli, 3, QDate(2024, 3, 5), 10, 0, 1);
        central.addItem(pedido, 1, QStringLiteral("P1"), 1, 10, 0);
    }

    QVariant firstValue(const QString &sql, const QVariantList &values = {})
    {
        return Statement(dm->DalmorQuib, sql).scalar(values);
    }
    int clientNamed(const QString &name)
    {
        return firstValue(QStringLiteral("select CODIGO from CLIENTE where NOME = ?"), {name}).toInt();
    }
    // The local client of the order received from the server as that number; 0 when not received.
    int clientOfOrder(int serverNumber)
    {
        return firstValue(QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDOVENDEDOR = ?"), {serverNumber})
            .toInt();
    }

    ServerReception::Waiting waiting()
    {
        TServerMethods1Client proxy(connection);
        return ServerReception(*dm, servidor, proxy, [](const QString &) {}).ContaPedidosServidor();
    }
    void receive()
    {
        TServerMethods1Client proxy(connection);
        ServerReception reception(*dm, servidor, proxy, [this](const QString &text) { notices << text; });
        reception.RecebePedidosServidor();
        counts = reception.counts();
    }
    // The orders still waiting on the server (it is stopped for this).
    QString leftOnServer()
    {
        central.stop();
        return central.scalar(QStringLiteral("select list(PEDIDO) from (select PEDIDO from CAPPEDREC order by PEDIDO)"))
            .toString();
    }

    testing::TestDatabases local;
    std::unique_ptr<TDMTab> dm = local.dataModule();
    TDMServidor servidor;
    CentralServer central;
    RestConnection connection;
    int gaucha = 0, pecas = 0, centro = 0;
    QStringList notices;
    ReceptionCounts counts;
};

// The walk's case: the order of the second client without a number went to the first.
TEST_F(PhoneOrderClientTest, AnOrderOfAClientWithoutANumberGoesToTheClientOfItsCodeOrStaysOnTheServer)
{
    addOrder(201, kZeroCnpj, pecas);
    addOrder(202, kZeroCnpj, gaucha);
    addOrder(203, kZeroCnpj, centro); // that code is a client with a number: another person
    addOrder(204, kZeroCnpj, 99);     // no client of that code here
    addOrder(205, kCentroCnpj, 77);   // a number that names its client, whatever the code
    ASSERT_TRUE(start()) << central.startError().toStdString();

    const QString refused203 = ServerReception::clientNotFoundMessage(kZeroCnpj)
        + QStringLiteral(" - CLIENTE %1 NO SERVIDOR: ESTE CNPJ NÃO IDENTIFICA UM SÓ CLIENTE, E O CLIENTE %1 DESTE "
                         "COMPUTADOR (%2) NÃO O TEM")
              .arg(centro)
              .arg(kCentro);
    const QString refused204 = ServerReception::clientNotFoundMessage(kZeroCnpj)
        + QStringLiteral(" - CLIENTE 99 NO SERVIDOR: ESTE CNPJ NÃO IDENTIFICA UM SÓ CLIENTE, E NÃO HÁ CLIENTE 99 NESTE "
                         "COMPUTADOR");
    const ServerReception::Waiting check = waiting();
    EXPECT_EQ(check.count, 3);
    EXPECT_EQ(check.leftOnServer, (QStringList{QStringLiteral("PEDIDO 203: ") + refused203,
                                               QStringLiteral("PEDIDO 204: ") + refused204}));

    receive();
    EXPECT_EQ(clientOfOrder(201), pecas);
    EXPECT_EQ(clientOfOrder(202), gaucha);
    EXPECT_EQ(clientOfOrder(203), 0);
    EXPECT_EQ(clientOfOrder(204), 0);
    EXPECT_EQ(clientOfOrder(205), centro);
    EXPECT_EQ(counts.ordersReceived, 3);
    EXPECT_EQ(counts.ordersNotReceived, check.leftOnServer);
    EXPECT_EQ(notices, (QStringList{refused203, refused204}));
    EXPECT_EQ(leftOnServer(), QStringLiteral("203,204"));
}

// A phone client without a number is a new client, registered as such (no client without one is
// that person), and the order the phone sends with it goes to it: in the same run, and, for the
// blank number the phone may send, in a later run beside the one registered before. The order of
// a client without a number of the central office that comes in the same run as a new phone client
// without one waits for the next run: either could be its client.
TEST_F(PhoneOrderClientTest, APhoneClientWithoutANumberIsRegisteredAndTakesTheOrderSentWithIt)
{
    central.addPhoneClient(kZeroCnpj, QStringLiteral("BOTAS 0004 CONFECÇÕES"));
    central.addPhoneClient(kBlank, QStringLiteral("SAPATARIA 0005 AÇÚCAR"));
    addOrder(301, kZeroCnpj, 0);
    addOrder(302, kBlank, 0);
    addOrder(303, kZeroCnpj, pecas);
    ASSERT_TRUE(start()) << central.startError().toStdString();

    const QString ambiguous = QStringLiteral("CLIENTE DO PEDIDO NÃO IDENTIFICADO - CNPJ: %1 - CLIENTE %2 NO SERVIDOR: "
                                             "PODE SER O CLIENTE %2 DESTE COMPUTADOR (%3) OU O CLIENTE ENVIADO PELO CELULAR "
                                             "(%4)")
                                  .arg(kZeroCnpj)
                                  .arg(pecas)
                                  .arg(kPecas, QStringLiteral("BOTAS 0004 CONFECÇÕES"));
    const ServerReception::Waiting check = waiting();
    EXPECT_EQ(check.count, 2);
    EXPECT_EQ(check.leftOnServer, QStringList{QStringLiteral("PEDIDO 303: ") + ambiguous});

    receive();
    EXPECT_EQ(counts.clientsStored, 2);
    EXPECT_EQ(counts.clientsKnown, 0);
    const int botas = clientNamed(QStringLiteral("BOTAS 0004 CONFECÇÕES"));
    const int sapataria = clientNamed(QStringLiteral("SAPATARIA 0005 AÇÚCAR"));
    ASSERT_GT(botas, centro);
    ASSERT_GT(sapataria, centro);
    EXPECT_EQ(clientOfOrder(301), botas);
    EXPECT_EQ(clientOfOrder(302), sapataria);
    EXPECT_EQ(clientOfOrder(303), 0);
    EXPECT_EQ(counts.ordersNotReceived, check.leftOnServer);
    EXPECT_EQ(notices, QStringList{ambiguous});
    EXPECT_EQ(leftOnServer(), QStringLiteral("303"));

    // The next run: 303 finds its client; a second phone client with the blank number comes
    // with its order.
    central.addPhoneClient(kBlank, QStringLiteral("TÊNIS 0006 IRMÃOS"));
    addOrder(304, kBlank, 0);
    ASSERT_TRUE(start()) << central.startError().toStdString();
    notices.clear();
    receive();
    EXPECT_EQ(counts.clientsStored, 1);
    EXPECT_EQ(clientOfOrder(303), pecas);
    const int tenis = clientNamed(QStringLiteral("TÊNIS 0006 IRMÃOS"));
    ASSERT_GT(tenis, sapataria);
    EXPECT_EQ(clientOfOrder(304), tenis);
    EXPECT_EQ(clientOfOrder(302), sapataria);
    EXPECT_EQ(notices, QStringList());
    EXPECT_EQ(leftOnServer(), QString());
}

// A phone client without a number is a person of its own, whatever client here looks like it: the
// central office's client of its name (from a sheet), one whose name the code page of the files
// to the phone carries as the phone sent it (ΔΕΛΤΑ, registered in the client window), or two whose
// names both give that text (ΑΛΦΑ and ΒΗΤΑ, from a sheet). Each is registered once, with what the
// phone typed, named in the closing, and takes the order sent with it and the next one; the
// clients here stay as they were.
struct PhoneLookAlike {
    const char *what;
    QString phoneName;
};

void PrintTo(const PhoneLookAlike &c, std::ostream *out) { *out << c.what; }

const QString kDelta = QStringLiteral("ΔΕΛΤΑ 0007 ΚΑΤΑΣΤΗΜΑ ΥΠΟΔΗΜΑΤΩΝ ΚΑΙ ΕΝΔΥΜ");
const QString kAlfa = QStringLiteral("ΑΛΦΑ ΥΠΟΔΗΜΑΤΑ 0009");
const QString kVita = QStringLiteral("ΒΗΤΑ ΥΠΟΔΗΜΑΤΑ 0009");

class PhoneClientLookAlikes : public PhoneOrderClientTest, public ::testing::WithParamInterface<PhoneLookAlike> {};

TEST_P(PhoneClientLookAlikes, APhoneClientWithoutANumberIsRegisteredAsItsOwnPersonAndKeepsItsOrders)
{
    ASSERT_EQ(testing::importClientSheet(*dm, {{QStringLiteral("NOME"), QStringLiteral("CNPJ")}, {kAlfa, kZeroCnpj}, {kVita, kZeroCnpj}}),
              2);
    testing::registerClient(*dm, 90, kDelta, kZeroCnpj);
    const QString clientsSql = QStringLiteral("select list(CODIGO || ':' || NOME || ':' || coalesce(CIDADE, '')) from "
                                              "(select CODIGO, NOME, CIDADE from CLIENTE order by CODIGO)");
    const QString clientsBefore = firstValue(clientsSql).toString();
    const int highestBefore = firstValue(QStringLiteral("select max(CODIGO) from CLIENTE")).toInt();
    const QString name = GetParam().phoneName;
    central.addPhoneClient(kZeroCnpj, name);
    addOrder(401, kZeroCnpj, 0);
    ASSERT_TRUE(start()) << central.startError().toStdString();

    receive();
    EXPECT_EQ(counts.clientsStored, 1);
    EXPECT_EQ(counts.clientsKnown, 0);
    const int registered = firstValue(QStringLiteral("select max(CODIGO) from CLIENTE")).toInt();
    ASSERT_GT(registered, highestBefore);
    EXPECT_EQ(firstValue(QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), {registered}).toString(), name);
    EXPECT_EQ(firstValue(QStringLiteral("select CIDADE from CLIENTE where CODIGO = ?"), {registered}).toString(),
              QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(clientOfOrder(401), registered);
    EXPECT_EQ(firstValue(clientsSql).toString(),
              clientsBefore + QStringLiteral(",%1:%2:SÃO PAULO").arg(QString::number(registered), name))
        << "the clients here as they were, and the phone's";
    EXPECT_TRUE(ServerReception::closingMessage(counts).endsWith(
        QStringLiteral("CLIENTES SEM CNPJ/CPF DOS CELULARES CADASTRADOS COMO NOVOS:\n%1 - %2").arg(QString::number(registered), name)))
        << ServerReception::closingMessage(counts).toStdString();

    // The phone's next order of that client, under the code the central office gave it.
    central.stop();
    addOrder(402, kZeroCnpj, registered);
    ASSERT_TRUE(start()) << central.startError().toStdString();
    receive();
    EXPECT_EQ(counts.clientsStored, 0);
    EXPECT_EQ(clientOfOrder(402), registered);
    EXPECT_EQ(firstValue(QStringLiteral("select max(CODIGO) from CLIENTE")).toInt(), registered) << "no third client";
}

INSTANTIATE_TEST_SUITE_P(
    LookAlikes, PhoneClientLookAlikes,
    ::testing::Values(PhoneLookAlike{"the name of a client here", kPecas},
                      PhoneLookAlike{"a client's name as the code page carries it", throughWindows1252(kDelta)},
                      PhoneLookAlike{"the text two clients' names give through the code page",
                                     QStringLiteral("???? ????????? 0009")}),
    [](const ::testing::TestParamInfo<PhoneLookAlike> &info) { return std::to_string(info.index); });

// A phone client refused (here an address longer than the column) keeps its number on the server,
// and the other phone clients of that number wait with it: delivered again, the one registered
// before is that client, not a second one.
TEST_F(PhoneOrderClientTest, APhoneClientWithoutANumberDeliveredAgainIsTheClientRegisteredFromIt)
{
    const QString botas = QStringLiteral("BOTAS 0004 CONFECÇÕES");
    const QString longAddress = QStringLiteral("LOJA 0008 DO ENDEREÇO LONGO");
    central.addPhoneClient(kZeroCnpj, botas);
    central.addPhoneClient(kZeroCnpj, longAddress);
    central.exec(QStringLiteral("update CLICELULAR set ENDERECO = ? where NOME = ?"), {QString(70, QLatin1Char('R')), longAddress});
    const auto registeredAs = [this](const QString &name) {
        return firstValue(QStringLiteral("select count(*) from CLIENTE where NOME = ?"), {name}).toInt();
    };
    ASSERT_TRUE(start()) << central.startError().toStdString();
    receive();
    EXPECT_EQ(counts.clientsStored, 1);
    EXPECT_EQ(counts.clientsRefused, 1);
    EXPECT_EQ(registeredAs(botas), 1);

    for (const char *run : {"delivered again with the one refused", "delivered with the other mended"}) {
        SCOPED_TRACE(run);
        central.stop();
        ASSERT_EQ(central.scalar(QStringLiteral("select count(*) from CLICELULAR")).toInt(), 2) << "both waited";
        if (QLatin1String(run).startsWith(QLatin1String("delivered with")))
            central.exec(QStringLiteral("update CLICELULAR set ENDERECO = 'RUA CURTA' where NOME = ?"), {longAddress});
        ASSERT_TRUE(start()) << central.startError().toStdString();
        receive();
        EXPECT_EQ(counts.clientsKnown, 1);
        EXPECT_EQ(registeredAs(botas), 1) << "registered once";
    }
    EXPECT_EQ(registeredAs(longAddress), 1);
    central.stop();
    EXPECT_EQ(central.scalar(QStringLiteral("select count(*) from CLICELULAR")).toInt(), 0);
}

// A valid number two clients carry (registered before this computer kept numbers apart) names
// neither: the server's code tells which, or the order waits, both named.
TEST_F(PhoneOrderClientTest, AValidNumberTwoClientsCarryIsTheClientOfTheServersCodeOrNone)
{
    const QString shared = QStringLiteral("45.723.174/0001-10");
    testing::registerClient(*dm, 40, QStringLiteral("ARMARINHO 0040 SÃO JOÃO"), shared);
    testing::registerClient(*dm, 41, QStringLiteral("ARMARINHO 0041 SÃO JOSÉ"), shared);
    addOrder(401, shared, 41);
    addOrder(402, shared, pecas);
    ASSERT_TRUE(start()) << central.startError().toStdString();

    const QString ambiguous = QStringLiteral("CLIENTE DO PEDIDO NÃO IDENTIFICADO - CNPJ: %1 - CLIENTE %2 NO SERVIDOR: "
                                             "PODE SER O CLIENTE 40 DESTE COMPUTADOR (ARMARINHO 0040 SÃO JOÃO) OU O "
                                             "CLIENTE 41 DESTE COMPUTADOR (ARMARINHO 0041 SÃO JOSÉ)")
                                  .arg(shared)
                                  .arg(pecas);
    const ServerReception::Waiting check = waiting();
    EXPECT_EQ(check.count, 1);
    EXPECT_EQ(check.leftOnServer, QStringList{QStringLiteral("PEDIDO 402: ") + ambiguous});
    receive();
    EXPECT_EQ(clientOfOrder(401), 41);
    EXPECT_EQ(clientOfOrder(402), 0);
    EXPECT_EQ(notices, QStringList{ambiguous});
    EXPECT_EQ(leftOnServer(), QStringLiteral("402"));
}

} // namespace
} // namespace repquib
