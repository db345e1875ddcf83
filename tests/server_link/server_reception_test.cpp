// Receiving phone clients and orders from the test application server, the whole way: HTTP,
// session, the data-set codec and the writes into the local databases.
#include "data/dmservidor.h"
#include "data/limbo_transactions.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "data/client_module.h"
#include "data/option_flags.h"
#include "exchange/server_link/received_order.h"
#include "exchange/server_link/server_link_operations.h"
#include "exchange/server_link/server_methods.h"
#include "exchange/server_link/server_reception.h"
#include "orders/order_figures_reading.h"
#include "platform/notifications.h"
#include "platform/plain_message.h"
#include "platform/rest_client.h"
#include "registrations/client_record.h"
#include "registrations/own_company.h"
#include "tests/client_code_rows.h"
#include "tests/commit_refusal.h"
#include "tests/consistency/consistency_check.h"
#include "tests/patience.h"
#include "tests/server_link/central_server.h"

#include <QSettings>

#include <optional>

#include <gtest/gtest.h>

#include <cmath>

namespace repquib {
namespace {

using testing::CentralServer;
using testing::firstValue;

const QString kKnownCnpj = QStringLiteral("11.111.111/0001-91");
const QString kPhoneCnpj = QStringLiteral("22.222.222/0001-91");
const QString kUnknownCnpj = QStringLiteral("99.999.999/0001-91");

class ServerReceptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClientRecord clients(*dm);
        knownClient = clients.insert({{QStringLiteral("NOME"), QStringLiteral("LOJA ANTIGA")},
                                      {QStringLiteral("CGC"), kKnownCnpj},
                                      {QStringLiteral("CONTATO"), QStringLiteral("MARIA")}});
        SharedQuery products(QStringLiteral("QProdutos"), dm->DalmorQuibTransFB);
        for (int seq : {1, 3})
            insertRow(products, schemaTable(QStringLiteral("PRODUTO")),
                      {{QStringLiteral("COD_LINHA"), 1}, {QStringLiteral("COD_CLASSE"), 1}, {QStringLiteral("SEQ_USUARIO"), seq},
                       {QStringLiteral("COD_DA_FABRICA"), QStringLiteral("P%1").arg(seq)},
                       {QStringLiteral("ESTOQUE"), 100}});

        central.addPhoneClient(kKnownCnpj, QStringLiteral("LOJA ANTIGA"));
        central.addPhoneClient(kPhoneCnpj, QStringLiteral("LOJA NOVA"));
        // Order 101 of the known client, worth 39 with 11 of discount: SEQ 1 with a discount of 10
        // over 4 pieces at 10 (30), SEQ 3 with 1 over 2 pieces at 5 (9); IPI 7,5 % on each.
        central.addOrder(101, kKnownCnpj, knownClient, 3, QDate(2024, 3, 5), 39, 11, 6);
        central.addItem(101, 1, QStringLiteral("P1"), 4, 10, 10);
        central.addItem(101, 3, QStringLiteral("P3"), 2, 5, 1);
        central.addOrder(102, kUnknownCnpj, 50, 3, QDate(2024, 3, 5), 10, 0, 1);
        central.addItem(102, 1, QStringLiteral("P1"), 1, 10, 0);
        // Order 103 of the client captured on the phone, stored in the same run.
        central.addOrder(103, kPhoneCnpj, 77, 4, QDate(2024, 3, 6), 20, 0, 2);
        central.addItem(103, 1, QStringLiteral("P1"), 2, 10, 0);
    }

    bool start(const QStringList &arguments = {})
    {
        if (!central.start(arguments))
            return false;
        connection.settings.host = QStringLiteral("127.0.0.1");
        connection.settings.port = central.port();
        // The test server answers when the machine lets it: the exchange waits for it as long as
        // for any outside thing, where the program's own limits are for a user.
        connection.settings.connectTimeoutMs = testing::kPatienceMs;
        connection.settings.replyTimeoutMs = testing::kPatienceMs;
        return true;
    }

    // Runs a reception; the text of the server failure that ended it, if one did.
    QString receive()
    {
        TServerMethods1Client proxy(connection);
        ServerReception reception(*dm, servidor, proxy, [this](const QString &text) { notices << text; });
        QString failure;
        try {
            reception.RecebePedidosServidor();
        } catch (const RestError &error) {
            failure = error.message();
        }
        counts = reception.counts();
        return failure;
    }

    int count(Database db, const QString &sql, const QVariantList &values = {})
    {
        return firstValue(db == Database::Main ? dm->DalmorQuib : dm->DalmorQuibTransFB, sql, values).toInt();
    }
    double stock(int seq)
    {
        return firstValue(dm->DalmorQuibTransFB, QStringLiteral("select ESTOQUE from PRODUTO where SEQ_USUARIO = ?"),
                          {seq})
            .toDouble();
    }
    // Numbers of the first row of a table that the condition picks.
    QVariantList numbers(const QString &table, const QStringList &columns, const QString &where, const QVariantList &values)
    {
        Statement select(dm->DalmorQuib,
                         QStringLiteral("select %1 from %2 where %3").arg(columns.join(QLatin1Char(',')), table, where));
        select.exec(values);
        QVariantList row;
        if (select.next()) {
            for (int column = 0; column < columns.size(); ++column)
                row << std::round(select.number(column) * 10000) / 10000; // the four places stored

        }
        return row;
    }
    // What an order keeps of its figures: VALORPEDIDO, TOTDES, TOTIPI, TOTSUBTRI, and its own
    // discount (VALDESDIG).
    QVariantList figures(int pedido)
    {
        return numbers(QStringLiteral("CAPPED"),
                       {QStringLiteral("VALORPEDIDO"), QStringLiteral("TOTDES"), QStringLiteral("TOTIPI"),
                        QStringLiteral("TOTSUBTRI"), QStringLiteral("VALDESDIG")},
                       QStringLiteral("PEDIDO = ?"), {pedido});
    }
    int localOrder(int serverNumber)
    {
        return count(Database::Main, QStringLiteral("select PEDIDO from CAPPED where PEDIDOVENDEDOR = ?"), {serverNumber});
    }
    QStringList acknowledged() const
    {
        QStringList done;
        for (const QJsonObject &request : central.requests()) {
            const QString method = request.value(QStringLiteral("method")).toString();
            if (method.startsWith(QLatin1String("Exclue")))
                done << method.mid(6, 6) + QLatin1Char(' ') + request.value(QStringLiteral("params")).toArray().first().toString();
        }
        return done;
    }

    testing::TestDatabases local;
    std::unique_ptr<TDMTab> dm = local.dataModule();
    TDMServidor servidor;
    CentralServer central;
    RestConnection connection;
    int knownClient = 0;
    QStringList notices;
    ReceptionCounts counts;
};

TEST_F(ServerReceptionTest, StoresNewClientsAndWaitingOrdersAndTellsTheServerOnlyWhatItStored)
{
    ASSERT_TRUE(start()) << central.startError().toStdString();
    EXPECT_EQ(receive(), QString());

    // Clients: the known CNPJ is not registered again, but the server hears it was taken.
    EXPECT_EQ(counts.clientsStored, 1);
    EXPECT_EQ(counts.clientsKnown, 1);
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from CLIENTE")), 2);
    const int phoneClient = count(Database::Main, QStringLiteral("select CODIGO from CLIENTE where CGC = ?"), {kPhoneCnpj});
    ASSERT_GT(phoneClient, knownClient);
    const auto stored = ClientRecord(*dm).load(phoneClient);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(QStringLiteral("NOME")).toString(), QStringLiteral("LOJA NOVA"));
    EXPECT_EQ(stored->value(QStringLiteral("CIDADEENT")).toString(), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(stored->value(QStringLiteral("FAX")).toString(), QStringLiteral("11 99999-0000"));
    EXPECT_EQ(stored->value(QStringLiteral("OBSERVACAO")).toString(), QStringLiteral("INSERIDO PELO CELULAR\r\n"));
    EXPECT_EQ(stored->value(QStringLiteral("DATACADASTRO")).toDate(), QDate::currentDate());

    // Orders: 101 and 103 stored, 102 (unknown client) left on the server.
    EXPECT_EQ(counts.ordersReceived, 2);
    EXPECT_EQ(counts.ordersSkipped, 1);
    EXPECT_EQ(notices, QStringList{QStringLiteral("CLIENTE NÃO ECONTRADO NA BASE - CNPJ: ") + kUnknownCnpj});
    // Not a success, with an order left on the server: how many, and why.
    EXPECT_EQ(ServerReception::closingMessage(counts),
              QStringLiteral("ATENÇÃO: 1 PEDIDO(S) NÃO RECEBIDO(S), QUE FICA(M) NO SERVIDOR - O MOTIVO DE CADA UM ESTÁ ABAIXO.\n"
                             "RECEBIDOS: 2 - NÃO RECEBIDOS: 1\nFICARAM NO SERVIDOR:\n"
                             "PEDIDO 102: CLIENTE NÃO ECONTRADO NA BASE - CNPJ: ")
                  + kUnknownCnpj);
    const int order101 = localOrder(101), order103 = localOrder(103);
    ASSERT_GT(order101, 0);
    ASSERT_GT(order103, order101) << "a new local number for each, taken in order";
    EXPECT_EQ(localOrder(102), 0);
    EXPECT_EQ(count(Database::MasterData, QStringLiteral("select count(*) from CONTPED")), 2)
        << "the skipped order used up no number";
    EXPECT_EQ(count(Database::Main, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?"), {order101}),
              knownClient);
    EXPECT_EQ(count(Database::Main, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?"), {order103}),
              phoneClient);
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select COMPRADOR from CAPPED where PEDIDO = ?"), {order101}),
              QVariant(QStringLiteral("MARIA")));
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select OBSERVACAO from CAPPED where PEDIDO = ?"), {order101})
                  .toString(),
              QStringLiteral("ENTREGAR PELA MANHÃ\r\n\r\n"));
    // The figures its items give, by hand (no switch on): SEQ 1, 4 pieces at 10,00 with 0,75 of IPI
    // each and 2,50 of discount each, 8,25 a piece, 33,00; SEQ 3, 2 pieces at 5,00 with 0,375 of IPI
    // and 0,50 of discount, 4,875 a piece, 9,75. IPI 3,00 + 0,75; without it the 39,00 the phone
    // agreed; the discount 50,00 gross less 39,00, the phone's 11. No ST: the phone sends none.
    EXPECT_EQ(figures(order101), (QVariantList{42.75, 11.0, 3.75, 0.0, 0.0}));
    // 103: 2 pieces at 10,00 with 0,75 of IPI each.
    EXPECT_EQ(figures(order103), (QVariantList{21.5, 0.0, 1.5, 0.0, 0.0}));
    // The order window and the printouts work out the same from its rows.
    const OrderFigures shown = readOrderFigures(dm->DalmorQuib, order101, ManufacturerFlags());
    EXPECT_EQ((QVariantList{shown.total, shown.discount, shown.ipi, shown.st, shown.net}),
              (QVariantList{42.75, 11.0, 3.75, 0.0, 39.0}));

    // Items: ITEM is SEQ, the unit price as typed, its discount in value per piece, the IPI rate,
    // and the prices the calculation gives them.
    const QString item = QStringLiteral("select %1 from IMPPED where PEDIDO = ? and SEQ = ?");
    const QStringList columns{QStringLiteral("VALORDIGITADO"), QStringLiteral("PERCDES"), QStringLiteral("VALDES"),
                              QStringLiteral("IPIPER"),        QStringLiteral("IPI"),     QStringLiteral("SUBTRI"),
                              QStringLiteral("PRECOUNITARIO"), QStringLiteral("PRECOTOTAL")};
    const QString ofItem = QStringLiteral("PEDIDO = ? and SEQ = ?");
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from IMPPED where PEDIDO = ?"), {order101}), 2);
    EXPECT_EQ(count(Database::Main, item.arg(QStringLiteral("ITEM")), {order101, 3}), 3);
    EXPECT_EQ(numbers(QStringLiteral("IMPPED"), columns, ofItem, {order101, 1}),
              (QVariantList{10.0, 0.0, 2.5, 7.5, 0.0, 0.0, 8.25, 33.0}));
    EXPECT_EQ(numbers(QStringLiteral("IMPPED"), columns, ofItem, {order101, 3}),
              (QVariantList{5.0, 0.0, 0.5, 7.5, 0.0, 0.0, 4.875, 9.75}));
    EXPECT_EQ(firstValue(dm->DalmorQuib, item.arg(QStringLiteral("DESCRICAO")), {order101, 1}).toString(),
              QStringLiteral("PRODUTO P1 AÇÚCAR"));

    // Stock: one exit per item, the products lowered once.
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from MOVESTS")), 3);
    EXPECT_DOUBLE_EQ(stock(1), 94);
    EXPECT_DOUBLE_EQ(stock(3), 98);

    EXPECT_EQ(acknowledged(), (QStringList{QStringLiteral("Client ") + kKnownCnpj,
                                           QStringLiteral("Client ") + kPhoneCnpj, QStringLiteral("Pedido 101"),
                                           QStringLiteral("Pedido 103")}));
    central.stop();
    EXPECT_EQ(central.scalar(QStringLiteral("select count(*) from CLICELULAR")).toInt(), 0);
    EXPECT_EQ(central.scalar(QStringLiteral("select list(PEDIDO) from CAPPEDREC")).toString(), QStringLiteral("102"));
    EXPECT_EQ(central.scalar(QStringLiteral("select count(*) from CORPEDREC")).toInt(), 1);
}


// A phone order keeps the value without taxes the phone agreed with the client, but for the cent
// an item this system's arithmetic may round, by the switches of this computer; one whose items
// cannot give it stays on the server, named by F9 and by the reception. Two items of 10,10 with
// IPI 5 %: 0,505 of IPI a piece; with no switch each line is printed to the cent with it, 10,61,
// the two 21,22 (IPI 1,01, so 20,21 without it), and the cent over the 20,20 agreed is the order's
// discount in value: 21,21; valued at the typed prices with their taxes,
// or with lines of four decimals (10,6050), 21,21. 300 pieces of 10,00 with 1,00 of discount:
// 0,0033 a piece, 0,99 off, and the order's discount in value the cent left: 2.999,00 under every
// switch. 100.000 pieces of 0,10 with 1,00 of discount: 0,00001 a piece, nothing at four places,
// the order's discount in value 1,00: 9.999,00 as agreed. An order received before keeps its
// figures through each change of the switches.
TEST_F(ServerReceptionTest, APhoneOrderKeepsWhatThePhoneAgreedButTheRoundingOfItsLinesByTheSwitchesInPlace)
{
    ASSERT_TRUE(start()) << central.startError().toStdString();
    EXPECT_EQ(receive(), QString());
    const int order101 = localOrder(101);
    ASSERT_GT(order101, 0);
    const struct {
        const char *name;
        std::optional<ManufacturerFlags::Box> box;
        QVariantList tenTen; // VALORPEDIDO, TOTDES, TOTIPI, TOTSUBTRI, VALDESDIG
    } cases[] = {
        {"valued at the typed prices with their taxes", ManufacturerFlags::SemIpiST, {21.21, 0.0, 1.01, 0.0, 0.0}},
        {"line totals of four decimals", ManufacturerFlags::CasaDecimalValor, {21.21, 0.0, 1.01, 0.0, 0.0}},
        {"no switch", std::nullopt, {21.21, 0.0, 1.01, 0.0, 0.01}},
    };
    int pedido = 400;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        central.stop();
        OwnCompanyStore store(*dm);
        OwnCompany company = store.load();
        company.ParEmp = ManufacturerFlags();
        if (c.box)
            company.ParEmp.setBox(*c.box, true);
        ASSERT_EQ(store.save(company, QString(), QString()), OwnCompanyStore::Result::Saved);
        EXPECT_EQ(figures(order101), (QVariantList{42.75, 11.0, 3.75, 0.0, 0.0}));

        const int tenTen = ++pedido, manyPieces = ++pedido, tooMany = ++pedido;
        central.addOrder(tenTen, kKnownCnpj, knownClient, 3, QDate(2024, 3, 8), 20.2, 0, 2);
        central.addItem(tenTen, 1, QStringLiteral("P1"), 1, 10.1, 0, 5);
        central.addItem(tenTen, 3, QStringLiteral("P3"), 1, 10.1, 0, 5);
        central.addOrder(manyPieces, kKnownCnpj, knownClient, 3, QDate(2024, 3, 8), 2999, 1, 300);
        central.addItem(manyPieces, 1, QStringLiteral("P1"), 300, 10, 1, 0);
        central.addOrder(tooMany, kKnownCnpj, knownClient, 3, QDate(2024, 3, 8), 9999, 1, 100000);
        central.addItem(tooMany, 1, QStringLiteral("P1"), 100000, 0.1, 1, 0);
        ASSERT_TRUE(start()) << central.startError().toStdString();

        TServerMethods1Client proxy(connection);
        const ServerReception::Waiting waiting =
            ServerReception(*dm, servidor, proxy, [](const QString &) {}).ContaPedidosServidor();
        EXPECT_EQ(waiting.count, 3);
        const QStringList unknownClient{QStringLiteral("PEDIDO 102: CLIENTE NÃO ECONTRADO NA BASE - CNPJ: ") + kUnknownCnpj};
        EXPECT_EQ(waiting.leftOnServer, unknownClient);

        EXPECT_EQ(receive(), QString());
        EXPECT_EQ(counts.ordersReceived, 3);
        EXPECT_EQ(counts.ordersNotReceived, unknownClient);
        EXPECT_EQ(figures(localOrder(tenTen)), c.tenTen);
        EXPECT_EQ(figures(localOrder(manyPieces)), (QVariantList{2999.0, 1.0, 0.0, 0.0, 0.01}));
        EXPECT_EQ(figures(localOrder(tooMany)), (QVariantList{9999.0, 1.0, 0.0, 0.0, 1.0}));
    }
}

// Orders a discount a piece, or a price, of four decimals cannot hold: each keeps the value agreed,
// its item the price above and the discount a piece below the phone's, the rest the order's
// discount in value. 3.000 x 10,00 less 1,00: 0,0003 a piece (0,90), 0,10 on the order. 150.000 x
// 2,50 less 7,00 with IPI 10 %: nothing a piece, 7,00 on the order, 37.500,00 of IPI on 375.000,00.
// 400 x 10,00 less 0,02: 0,00005 a piece, nothing at four places, 0,02 on the order. 999 x 10,12345
// (10.113,32655, agreed as 10.113,33): the price 10,1235, its line 10.113,38 to the cent, 0,05 on
// the order.
TEST_F(ServerReceptionTest, AnOrderWhosePiecesFourDecimalsCannotPriceKeepsTheValueAgreed)
{
    const struct {
        int pedido;
        double quantity, price, discount, ipi, agreed;
        QVariantList figures;   // VALORPEDIDO, TOTDES, TOTIPI, TOTSUBTRI, VALDESDIG
        QVariantList item;      // VALORDIGITADO, VALDES
    } cases[] = {
        {501, 3000, 10.0, 1.0, 0, 29999.0, {29999.0, 1.0, 0.0, 0.0, 0.1}, {10.0, 0.0003}},
        {502, 150000, 2.5, 7.0, 10, 374993.0, {412493.0, 7.0, 37500.0, 0.0, 7.0}, {2.5, 0.0}},
        {503, 400, 10.0, 0.02, 0, 3999.98, {3999.98, 0.02, 0.0, 0.0, 0.02}, {10.0, 0.0}},
        {504, 999, 10.12345, 0.0, 0, 10113.33, {10113.33, 0.05, 0.0, 0.0, 0.05}, {10.1235, 0.0}},
    };
    for (const auto &c : cases) {
        central.addOrder(c.pedido, kKnownCnpj, knownClient, 3, QDate(2024, 3, 9), c.agreed, 0, c.quantity);
        central.addItem(c.pedido, 1, QStringLiteral("P1"), c.quantity, c.price, c.discount, c.ipi);
    }
    ASSERT_TRUE(start()) << central.startError().toStdString();
    EXPECT_EQ(receive(), QString());
    EXPECT_EQ(counts.ordersNotReceived, QStringList{QStringLiteral("PEDIDO 102: CLIENTE NÃO ECONTRADO NA BASE - CNPJ: ")
                                                    + kUnknownCnpj});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pedido);
        const int local = localOrder(c.pedido);
        ASSERT_GT(local, 0);
        EXPECT_EQ(figures(local), c.figures);
        EXPECT_EQ(numbers(QStringLiteral("IMPPED"), {QStringLiteral("VALORDIGITADO"), QStringLiteral("VALDES")},
                          QStringLiteral("PEDIDO = ?"), {local}),
                  c.item);
    }
}

// 300 items of 10,00 a piece, each sent as worth 10,0099 (3.002,97 the order): what no line's
// rounding to the cent explains. The order stays on the server, named with the value its items
// make and the one sent, and nothing of it is stored.
TEST_F(ServerReceptionTest, ItemsACentOffEachAreNamedAndLeftOnTheServer)
{
    SharedQuery products(QStringLiteral("QProdutos"), dm->DalmorQuibTransFB);
    central.addOrder(601, kKnownCnpj, knownClient, 3, QDate(2024, 3, 9), 3002.97, 0, 300);
    for (int seq = 1001; seq <= 1300; ++seq) {
        insertRow(products, schemaTable(QStringLiteral("PRODUTO")),
                  {{QStringLiteral("COD_LINHA"), 1}, {QStringLiteral("COD_CLASSE"), 1}, {QStringLiteral("SEQ_USUARIO"), seq},
                   {QStringLiteral("COD_DA_FABRICA"), QStringLiteral("P%1").arg(seq)}, {QStringLiteral("ESTOQUE"), 10}});
        central.addItem(601, seq, QStringLiteral("P%1").arg(seq), 1, 10, 0, 0);
    }
    central.exec(QStringLiteral("update CORPEDREC set VALTOT = 10.0099 where PEDIDO = 601"));
    ASSERT_TRUE(start()) << central.startError().toStdString();
    EXPECT_EQ(receive(), QString());
    const QString named = QStringLiteral("PEDIDO 601: o item 1001 (produto P1001) vale 10,0099, e não 1 x 10 menos o "
                                         "desconto de 0");
    EXPECT_TRUE(counts.ordersNotReceived.contains(named)) << counts.ordersNotReceived.join('\n').toStdString();
    EXPECT_EQ(localOrder(601), 0);
    EXPECT_FALSE(acknowledged().contains(QStringLiteral("Pedido 601")))
        << acknowledged().join(' ').toStdString();
}

// The code after the highest client holds the rows a deleted client left (its order, with what
// was posted on it): the client captured on a phone takes the code after those, finds none of
// them under its own and leaves them where they are.
TEST_F(ServerReceptionTest, APhoneClientTakesACodePastTheRowsADeletedClientLeft)
{
    const int left = ClientRecord(*dm).insert({{QStringLiteral("NOME"), QStringLiteral("LOJA EXCLUÍDA")},
                                               {QStringLiteral("CGC"), QStringLiteral("33.333.333/0001-33")}});
    ASSERT_EQ(left, knownClient + 1);
    testing::addClientCodeRows(*dm, left, 900, QDate(2024, 2, 1));
    ASSERT_TRUE(ClientRecord(*dm).remove(left));
    testing::allowOrdersKeptByClientDeletion(local.folder(), left);
    const QMap<QString, QStringList> leftRows = testing::clientCodeRows(*dm, Database::Main, left);
    ASSERT_TRUE(start()) << central.startError().toStdString();

    EXPECT_EQ(receive(), QString());

    const int phoneClient = count(Database::Main, QStringLiteral("select CODIGO from CLIENTE where CGC = ?"), {kPhoneCnpj});
    EXPECT_EQ(phoneClient, left + 1);
    EXPECT_EQ(testing::clientCodeRows(*dm, Database::Main, left), leftRows);
    EXPECT_EQ(testing::clientCodeRows(*dm, Database::Main, phoneClient).keys(), QStringList{QStringLiteral("CAPPED")})
        << "only the order received with it";
    EXPECT_EQ(count(Database::Main, QStringLiteral("select PEDIDOVENDEDOR from CAPPED where CODIGOCLIENTE = ?"), {phoneClient}), 103);
    EXPECT_EQ(testing::clientCodeRows(*dm, Database::MasterData, phoneClient), (QMap<QString, QStringList>()));
}
// The commit of an order cut short once both databases accepted it (the master-data database
// cannot write its part, not even through a new attachment): the order is stored here and the
// notice says so and when the rest is written; it stays on the server until then (never told as
// received). The next order, whose stock rows that part holds, is not received, named. Once the
// rest is written (what the next start does), the next reception stores each order once, in place
// of the copy, with the stock taken once.
TEST_F(ServerReceptionTest, AnOrderWhoseCommitIsCutShortStaysOnTheServerAndComesOnceMore)
{
    ASSERT_TRUE(start()) << central.startError().toStdString();
    {
        const testing::CommitRefusal refusal(dm->DalmorQuibTransFB.database(), -1);
        EXPECT_EQ(receive(), QString());
    }
    EXPECT_EQ(counts.ordersReceived, 0);
    EXPECT_EQ(counts.ordersSkipped, 3) << "101 cut short, 102 for a client not registered, 103 for the stock rows";
    ASSERT_EQ(notices.size(), 3) << notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("PEDIDO 101 DO SERVIDOR GRAVADO AQUI, MAS MANTIDO NO SERVIDOR ATÉ A "
                                                     "GRAVAÇÃO TERMINAR: As alterações foram gravadas no banco de dados "
                                                     "%1, mas a gravação no banco de dados %2 foi interrompida antes de "
                                                     "terminar: ela será concluída quando o sistema for aberto de novo; "
                                                     "até lá o que ela alterou ali não pode ser lido.")
                                          .arg(dm->DalmorQuib.database(), dm->DalmorQuibTransFB.database())))
        << notices[0].toStdString();
    EXPECT_TRUE(notices[2].startsWith(QStringLiteral("PEDIDO 103 DO SERVIDOR NÃO RECEBIDO: "))) << notices[2].toStdString();
    EXPECT_EQ(acknowledged(), (QStringList{QStringLiteral("Client ") + kKnownCnpj,
                                           QStringLiteral("Client ") + kPhoneCnpj}));

    // What the next start does with the parts left prepared, here through an attachment of its
    // own (the test's server, started after the databases were opened, keeps this process from
    // opening them again once closed).
    {
        const std::unique_ptr<TDMTab> next = local.dataModule();
        Statement prepared(next->DalmorQuibTransFB, QStringLiteral("select RDB$TRANSACTION_ID from RDB$TRANSACTIONS "
                                                                   "where RDB$TRANSACTION_STATE = 1"));
        prepared.exec();
        QList<qint64> parts;
        while (prepared.next())
            parts << prepared.value(0).toLongLong();
        prepared.close();
        ASSERT_EQ(parts.size(), 1);
        for (const qint64 part : parts)
            EXPECT_EQ(endInLimbo(next->DalmorQuibTransFB, part, true).problem, QString());
    }
    // 101's four and two pieces.
    EXPECT_DOUBLE_EQ(stock(1), 96);
    EXPECT_DOUBLE_EQ(stock(3), 98);

    notices.clear();
    EXPECT_EQ(receive(), QString());
    EXPECT_EQ(counts.ordersReceived, 2);
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from CAPPED where PEDIDOVENDEDOR in (101, 103)")), 2);
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from MOVESTS")), 3);
    EXPECT_DOUBLE_EQ(stock(1), 94);
    EXPECT_DOUBLE_EQ(stock(3), 98);
    EXPECT_EQ(acknowledged().filter(QStringLiteral("Pedido")), (QStringList{QStringLiteral("Pedido 101"),
                                                                           QStringLiteral("Pedido 103")}));
}

TEST_F(ServerReceptionTest, AServerThatDiesMidRunLeavesWholeOrdersAndTheNextRunStoresEachOnce)
{
    // Requests: clients, two client acknowledgements, the orders, items of 101, its acknowledgement
    // (the 6th): the server dies there, after 101 was stored but before it heard so.
    ASSERT_TRUE(start({QStringLiteral("--die-at"), QStringLiteral("6")})) << central.startError().toStdString();
    EXPECT_FALSE(receive().isEmpty());
    EXPECT_EQ(counts.ordersReceived, 1);
    const int first = localOrder(101);
    ASSERT_GT(first, 0);
    EXPECT_EQ(localOrder(103), 0);
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from IMPPED")), 2);
    EXPECT_DOUBLE_EQ(stock(1), 96);

    // The next run gets 101 again: its first copy goes with its stock, and it is stored once.
    ASSERT_TRUE(start()) << central.startError().toStdString();
    EXPECT_EQ(receive(), QString());
    EXPECT_EQ(counts.clientsStored + counts.clientsKnown, 0) << "the first run took both phone clients";
    EXPECT_EQ(counts.ordersReceived, 2);
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from CAPPED where PEDIDOVENDEDOR = 101")), 1);
    EXPECT_NE(localOrder(101), first) << "stored again under a new number";
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from IMPPED where PEDIDO = ?"), {first}), 0);
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from MOVESTS where PEDIDO = ?"), {first}), 0);
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from MOVESTS")), 3);
    EXPECT_DOUBLE_EQ(stock(1), 94);

    // A server that dies while the items of an order come leaves nothing of that order.
    central.stop();
    central.addOrder(104, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 10, 0, 1);
    central.addItem(104, 1, QStringLiteral("P1"), 1, 10, 0);
    ASSERT_TRUE(start({QStringLiteral("--die-at"), QStringLiteral("3")})) << central.startError().toStdString();
    EXPECT_TRUE(receive().contains(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(localOrder(104), 0);
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from CAPPED")), 2);
    EXPECT_DOUBLE_EQ(stock(1), 94);
}

TEST_F(ServerReceptionTest, DataThatCannotBeStoredLeavesItsClientOrOrderOnTheServer)
{
    central.exec(QStringLiteral("update CLICELULAR set ENDERECO = ? where CNPJ = ?"), {QString(70, QLatin1Char('R')), kPhoneCnpj});
    central.exec(QStringLiteral("update CAPPEDREC set FORPAG = ? where PEDIDO = 101"), {QString(60, QLatin1Char('F'))});
    ASSERT_TRUE(start()) << central.startError().toStdString();
    EXPECT_EQ(receive(), QString());
    EXPECT_EQ(counts.clientsRefused, 1);
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from CLIENTE")), 1);
    EXPECT_EQ(counts.ordersReceived, 0);
    EXPECT_EQ(counts.ordersSkipped, 3) << "101 too long, 102 and 103 for clients not registered";
    ASSERT_EQ(notices.size(), 4);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("CLIENTE LOJA NOVA (CNPJ %1) NÃO CADASTRADO:").arg(kPhoneCnpj)));
    EXPECT_TRUE(notices[0].contains(QStringLiteral("RUACOB"))) << notices[0].toStdString();
    EXPECT_TRUE(notices[1].startsWith(QStringLiteral("PEDIDO 101 DO SERVIDOR NÃO RECEBIDO:")));
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from CAPPED")), 0);
    EXPECT_EQ(count(Database::MasterData, QStringLiteral("select count(*) from CONTPED")), 0);
    EXPECT_DOUBLE_EQ(stock(1), 100);
    EXPECT_EQ(acknowledged(), QStringList{QStringLiteral("Client ") + kKnownCnpj});
}

TEST_F(ServerReceptionTest, AnOrderWithAnUnknownProductOrAQuantityNoOrderHoldsStaysOnTheServerNamed)
{
    // 104: a product this computer does not have; 105: no pieces; 106: pieces taken back;
    // 107 to 109: more pieces than any order holds, and fractions of a piece that round to none.
    central.addOrder(104, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 30, 0, 3);
    central.addItem(104, 1, QStringLiteral("P1"), 1, 10, 0);
    central.addItem(104, 2, QStringLiteral("P9"), 2, 10, 0);
    central.addOrder(105, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 0, 0, 0);
    central.addItem(105, 1, QStringLiteral("P1"), 0, 10, 0);
    central.addOrder(106, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), -10, 0, -1);
    central.addItem(106, 1, QStringLiteral("P1"), -1, 10, 0);
    const struct {
        int pedido;
        double quantity;
        const char *told;
    } absurd[] = {{107, 1e12, "1e+12"}, {108, 1e-9, "1e-09"}, {109, 5e-324, "4,940656458e-324"}};
    for (const auto &a : absurd) {
        central.addOrder(a.pedido, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 10, 0, a.quantity);
        central.addItem(a.pedido, 1, QStringLiteral("P1"), a.quantity, 10, 0);
    }
    ASSERT_TRUE(start()) << central.startError().toStdString();
    EXPECT_EQ(receive(), QString());

    EXPECT_EQ(counts.ordersReceived, 2) << "101 and 103";
    EXPECT_EQ(counts.ordersSkipped, 7);
    const QString closing = ServerReception::closingMessage(counts);
    for (const auto &a : absurd) {
        EXPECT_TRUE(closing.contains(QStringLiteral("PEDIDO %1: o item 1 (produto P1) tem a quantidade %2, fora do que "
                                                    "um pedido comporta (de 0,001 a 1.000.000)")
                                         .arg(a.pedido)
                                         .arg(QString::fromLatin1(a.told))))
            << closing.toStdString();
    }
    EXPECT_TRUE(closing.contains(QStringLiteral("PEDIDO 104: o produto P9 do item 2 (representada 1, classe 1, seq. 2) "
                                                "não está cadastrado")))
        << closing.toStdString();
    EXPECT_TRUE(closing.contains(QStringLiteral("PEDIDO 105: o item 1 (produto P1) tem a quantidade 0, que não é maior que zero")))
        << closing.toStdString();
    EXPECT_TRUE(closing.contains(QStringLiteral("PEDIDO 106: o item 1 (produto P1) tem a quantidade -1")))
        << closing.toStdString();
    for (int refused : {104, 105, 106, 107, 108, 109})
        EXPECT_EQ(localOrder(refused), 0) << refused;
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from MOVESTS")), 3) << "only the orders received";
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from IMPPED")), 3);
    EXPECT_EQ(count(Database::MasterData, QStringLiteral("select count(*) from CONTPED")), 2);
    EXPECT_DOUBLE_EQ(stock(1), 94);
    central.stop();
    EXPECT_EQ(central.scalar(QStringLiteral("select list(PEDIDO) from (select PEDIDO from CAPPEDREC order by PEDIDO)"))
                  .toString(),
              QStringLiteral("102,104,105,106,107,108,109"));
}

// An order whose own row or items hold a value that cannot be read (in text, or as a number no
// reader takes) is left on the server, named with the value, and so is a phone client; the
// orders after it are received, this run and the next.
TEST_F(ServerReceptionTest, AnOrderWithAValueThatCannotBeReadStaysOnTheServerNamedAndTheRestAreReceived)
{
    const struct {
        int pedido;
        const char *method;
        const char *column;
        const char *sent;
        const char *told;
    } unreadable[] = {
        {104, "BaixaCorpoPedido", "QUANTIDADE", "\"NaN\"", "Valor inválido no campo QUANTIDADE recebido do servidor: \"NaN\"."},
        {105, "BaixaCorpoPedido", "QUANTIDADE", "\"Infinity\"",
         "Valor inválido no campo QUANTIDADE recebido do servidor: \"Infinity\"."},
        {106, "BaixaCorpoPedido", "QUANTIDADE", "1e400", "Valor inválido no campo QUANTIDADE recebido do servidor: \"1e400\"."},
        {107, "BaixaCorpoPedido", "QUANTIDADE", "\"abc\"", "Valor inválido no campo QUANTIDADE recebido do servidor: \"abc\"."},
        {108, "VerSeTemPedido", "QTDTOT", "\"NaN\"", "Valor inválido no campo QTDTOT recebido do servidor: \"NaN\"."},
    };
    QStringList arguments;
    for (const auto &u : unreadable) {
        central.addOrder(u.pedido, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 10, 0, 1);
        central.addItem(u.pedido, 1, QStringLiteral("P1"), 1, 10, 0);
        arguments << QStringLiteral("--raw")
                  << QStringLiteral("%1:PEDIDO=%2:%3:%4")
                         .arg(QLatin1String(u.method))
                         .arg(u.pedido)
                         .arg(QLatin1String(u.column), QLatin1String(u.sent));
    }
    const QString unreadableCnpj = QStringLiteral("33.333.333/0001-33");
    central.addPhoneClient(unreadableCnpj, QStringLiteral("LOJA ILEGÍVEL"));
    arguments << QStringLiteral("--raw") << QStringLiteral("PegaClienteNovosDoAmazon:CNPJ=%1:CEP:12").arg(unreadableCnpj);
    const QString hugeCnpj = QStringLiteral("44.444.444/0001-44");
    central.addPhoneClient(hugeCnpj, QStringLiteral("LOJA NÚMERO IMENSO"));
    arguments << QStringLiteral("--raw") << QStringLiteral("PegaClienteNovosDoAmazon:CNPJ=%1:NUMERO:1e400").arg(hugeCnpj);
    central.addOrder(109, kKnownCnpj, knownClient, 3, QDate(2024, 3, 8), 10, 0, 1);
    central.addItem(109, 1, QStringLiteral("P1"), 1, 10, 0);
    ASSERT_TRUE(start(arguments)) << central.startError().toStdString();
    EXPECT_EQ(receive(), QString());

    EXPECT_EQ(counts.ordersReceived, 3) << "101, 103 and 109";
    EXPECT_GT(localOrder(109), 0);
    EXPECT_EQ(counts.clientsRefused, 2);
    EXPECT_TRUE(notices.contains(QStringLiteral("CLIENTE LOJA ILEGÍVEL (CNPJ 33.333.333/0001-33) NÃO CADASTRADO: Valor "
                                                "inválido no campo CEP recebido do servidor: \"12\".")))
        << notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notices.contains(QStringLiteral("CLIENTE LOJA NÚMERO IMENSO (CNPJ 44.444.444/0001-44) NÃO CADASTRADO: "
                                                "Valor inválido no campo Numero recebido do servidor: \"1e400\".")))
        << notices.join(QLatin1Char('\n')).toStdString();
    const QString closing = ServerReception::closingMessage(counts);
    for (const auto &u : unreadable) {
        EXPECT_EQ(localOrder(u.pedido), 0) << u.pedido;
        EXPECT_TRUE(closing.contains(QStringLiteral("PEDIDO %1: %2").arg(u.pedido).arg(QString::fromUtf8(u.told))))
            << closing.toStdString();
    }
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from MOVESTS")), 4) << "the orders received";
    EXPECT_DOUBLE_EQ(stock(1), 93);

    // The next run stops at none of them either.
    central.stop();
    central.addOrder(110, kKnownCnpj, knownClient, 3, QDate(2024, 3, 9), 10, 0, 1);
    central.addItem(110, 1, QStringLiteral("P1"), 1, 10, 0);
    ASSERT_TRUE(start(arguments)) << central.startError().toStdString();
    EXPECT_EQ(receive(), QString());
    EXPECT_EQ(counts.ordersReceived, 1);
    EXPECT_GT(localOrder(110), 0);
    central.stop();
    EXPECT_EQ(central.scalar(QStringLiteral("select list(PEDIDO) from (select PEDIDO from CAPPEDREC order by PEDIDO)"))
                  .toString(),
              QStringLiteral("102,104,105,106,107,108"));
    EXPECT_EQ(central.scalar(QStringLiteral("select list(CNPJ) from (select CNPJ from CLICELULAR order by CNPJ)")).toString(),
              unreadableCnpj + QLatin1Char(',') + hugeCnpj);
}

// Each bad order lies between two good ones: one whose row of the list holds a number no reader
// holds or a number that names no order, one whose items hold a value that cannot be read, one
// without items, one whose items fall short of its total, one with an item sold below nothing,
// one worth less than nothing, one whose value is not what its items make, one with a discount
// below nothing, one with an item that is not its pieces at their price and one with an item
// discounted below nothing. An order worth its items less its own discount, which keeps that
// value, and an item a cent off, are good ones. F9 counts only the
// orders the reception can take (their items read, their clients here or waiting as phone
// clients) and names the others with why; the reception takes the good ones and names the bad
// ones, run after run.
TEST_F(ServerReceptionTest, BadOrdersAmongGoodOnesAreNamedByTheCheckAndTheReceptionAndTheGoodOnesArrive)
{
    QStringList arguments;
    const auto good = [this](int pedido) {
        central.addOrder(pedido, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 20, 0, 2);
        central.addItem(pedido, 1, QStringLiteral("P1"), 2, 10, 0);
    };
    for (int pedido : {299, 301, 303, 305, 307, 309, 311, 313})
        good(pedido);
    central.addOrder(0, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 10, 0, 1);
    central.addItem(0, 1, QStringLiteral("P1"), 1, 10, 0);
    good(300);
    arguments << QStringLiteral("--raw") << QStringLiteral("BaixaCorpoPedido:PEDIDO=300:QUANTIDADE:\"NaN\"");
    good(302);
    arguments << QStringLiteral("--raw") << QStringLiteral("VerSeTemPedido:PEDIDO=302:VALTOT:1e400");
    central.addOrder(304, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 20, 0, 2); // its items not written yet
    central.addOrder(306, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 30, 0, 3);
    central.addItem(306, 1, QStringLiteral("P1"), 1, 10, 0); // two of its three pieces not written yet
    central.addOrder(308, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), -20, 0, 2);
    central.addItem(308, 1, QStringLiteral("P1"), 2, -10, 0);
    // Items of 20,00: the order's value written below nothing, or written wrong; its discount
    // below nothing; an item whose value is not its pieces at their price (2 x 15,00 sent as
    // 20,00); an item's discount below nothing.
    central.addOrder(310, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), -20, 0, 2);
    central.addItem(310, 1, QStringLiteral("P1"), 2, 10, 0);
    central.addOrder(312, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 25, 0, 2);
    central.addItem(312, 1, QStringLiteral("P1"), 2, 10, 0);
    central.addOrder(314, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 20, -5, 2);
    central.addItem(314, 1, QStringLiteral("P1"), 2, 10, 0);
    central.addOrder(316, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 20, 0, 2);
    central.addItem(316, 1, QStringLiteral("P1"), 2, 15, 0);
    central.exec(QStringLiteral("update CORPEDREC set VALTOT = 20 where PEDIDO = 316"));
    central.addOrder(318, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 25, 0, 2);
    central.addItem(318, 1, QStringLiteral("P1"), 2, 10, -5);
    // A good one: the order's value its items' less its own discount. And an item half a cent
    // off, as its rounding to the cent leaves it.
    central.addOrder(315, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 17.5, 2.5, 2);
    central.addItem(315, 1, QStringLiteral("P1"), 2, 10, 0);
    central.addOrder(317, kKnownCnpj, knownClient, 3, QDate(2024, 3, 7), 20.005, 0, 2);
    central.addItem(317, 1, QStringLiteral("P1"), 2, 10, 0);
    central.exec(QStringLiteral("update CORPEDREC set VALTOT = 20.005 where PEDIDO = 317"));

    const QStringList named{
        QStringLiteral("PEDIDO 0: o número do pedido no servidor (0) não é maior que zero"),
        QStringLiteral("PEDIDO 102: CLIENTE NÃO ECONTRADO NA BASE - CNPJ: ") + kUnknownCnpj,
        QStringLiteral("PEDIDO 300: Valor inválido no campo QUANTIDADE recebido do servidor: \"NaN\"."),
        QStringLiteral("PEDIDO 302: Valor inválido no campo VALTOT recebido do servidor: \"1e400\"."),
        QStringLiteral("PEDIDO 304: o pedido não tem itens no servidor (podem não ter sido gravados ainda)"),
        QStringLiteral("PEDIDO 306: os itens somam 1 peças e o pedido 3 (podem não ter sido gravados todos ainda)"),
        QStringLiteral("PEDIDO 308: o item 1 (produto P1) tem o preço unitário -10, menor que zero"),
        QStringLiteral("PEDIDO 310: o valor do pedido (-20) é menor que zero"),
        QStringLiteral("PEDIDO 312: os itens somam 20 e o pedido vale 25"),
        QStringLiteral("PEDIDO 314: o desconto do pedido (-5) é menor que zero"),
        QStringLiteral("PEDIDO 316: o item 1 (produto P1) vale 20, e não 2 x 15 menos o desconto de 0"),
        QStringLiteral("PEDIDO 318: o item 1 (produto P1) tem o desconto -5, menor que zero"),
    };
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    settings.setValue(QStringLiteral("Servidor/Endereco"), QStringLiteral("127.0.0.1"));
    settings.setValue(QStringLiteral("Servidor/SegundosVerificacao"), 30); // a busy machine's test server
    TClientModule1 module;
    NotificationCentre notifications({});
    QStringList boxes;
    setPlainMessageHandler([&boxes](const QString &text) { boxes << text; });
    // F9's look at the server: the message box of the count (none for none), the notice naming
    // the orders left on the server.
    const auto checkWaiting = [&](int expected) {
        boxes.clear();
        notices.clear();
        contaPedidosServidor({*dm, servidor, module.DSRestConnection1, central.port(), notifications,
                              [this](const QString &text) { notices << text; }});
        EXPECT_EQ(boxes, expected > 0 ? QStringList{ServerReception::waitingMessage(expected)} : QStringList());
        EXPECT_EQ(notices, QStringList{ServerReception::leftOnServerMessage(named)});
    };

    ASSERT_TRUE(start(arguments)) << central.startError().toStdString();
    checkWaiting(12); // 101, 103 of a client waiting as a phone client, and the ten good ones
    EXPECT_EQ(receive(), QString());
    EXPECT_EQ(counts.ordersReceived, 12) << "101, 103 and the ten good ones";
    for (int pedido : {299, 301, 303, 305, 307, 309, 311, 313, 315, 317})
        EXPECT_GT(localOrder(pedido), 0) << pedido;
    EXPECT_EQ(counts.ordersNotReceived, named);
    EXPECT_EQ(counts.ordersSkipped, 12) << "102 of an unknown client and the eleven bad ones";

    // The next F9 and the next run find them again, named again, and take nothing twice.
    checkWaiting(0);
    EXPECT_EQ(receive(), QString());
    EXPECT_EQ(counts.ordersReceived, 0);
    EXPECT_EQ(counts.ordersNotReceived, named);
    setPlainMessageHandler({});
    central.stop();
    EXPECT_EQ(central.scalar(QStringLiteral("select list(PEDIDO) from (select PEDIDO from CAPPEDREC order by PEDIDO)"))
                  .toString(),
              QStringLiteral("0,102,300,302,304,306,308,310,312,314,316,318"));
    EXPECT_EQ(count(Database::Main, QStringLiteral("select count(*) from CAPPED where PEDIDOVENDEDOR in "
                                                   "(300, 302, 304, 306, 308, 310, 312, 314, 316, 318)")),
              0);
    // 315 by hand: 2 pieces at 10,00 with 0,75 of IPI each; its own 2,50 off the 20,00: 17,50 as
    // the phone agreed, 19,00 with the IPI, and 2,50 of discount, in its discount in value.
    EXPECT_EQ(figures(localOrder(315)), (QVariantList{19.0, 2.5, 1.5, 0.0, 2.5}));
}

} // namespace
} // namespace repquib
