// The send to the central office through the FTP account, against a local pyftpdlib
// server: the package arrives whole under a name of its own and only then are the orders
// marked; every failure leaves the marks as they were.
#include "exchange/central_send.h"
#include "exchange/dropbox_destination.h"
#include "exchange/ftp_destination.h"
#include "exchange/package_reader.h"
#include "orders/client_history.h"
#include "orders/order_packet_rows.h"
#include "registrations/client_record.h"
#include "platform/ftp_client.h"
#include "tests/consistency/consistency_check.h"
#include "tests/exchange/calculated_order.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/exchange/file_helpers.h"
#include "tests/exchange/local_ftp_server.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

namespace repquib::testing {

namespace {

// Reads column 0 of each row, in packet order and with repeats kept, so a test sees how many rows
// each key has. In the clients packet that column holds the client code, in the others the order
// number.
QStringList pedidos(const DataPacket &packet)
{
    QStringList out;
    for (const QVariantList &row : packet.rows)
        out << row.at(0).toString();
    return out;
}

// Lists plain files only, sorted by name, so a leftover of any name shows up in the comparison.
// QDir gives an empty list for a folder that does not exist, so an empty result alone does not
// prove that the folder is there.
QStringList onServer(const LocalFtpServer &server)
{
    return QDir(server.path(QStringLiteral("PEDIDOS"))).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Both overloads end in the same call of sendOrdersToCentral; the first only wraps an FTP account
// in a destination. A test can therefore run the same orders through FTP or through a folder and
// compare the results.
class CentralSend : public ExchangeFixture {
protected:
    SendResult send(const FtpAccount &account, const QList<int> &orders)
    {
        // A new client and destination are built for each call, so a second send in the same test
        // starts without any connection of the first. The client is declared before the
        // destination that is built on it, and so is destroyed after it.
        FtpClient ftp(account);
        FtpDestination destination(ftp);
        return send(destination, orders);
    }
    SendResult send(PackageDestination &destination, const QList<int> &orders)
    {
        // The list keeps the caller's order, and the package rows are later checked in that same
        // order. It is built from the numbers alone, so a test can ask for an order that does not
        // exist.
        QList<PackageOrder> list;
        for (int pedido : orders)
            list << PackageOrder{pedido, QStringLiteral("Cliente %1").arg(pedido)};
        // An order refused for its client is reported through the callback while the send goes on;
        // it is not thrown as an error. The callback notes the number so that tests can tell
        // refused orders from sent and missing ones.
        return sendOrdersToCentral(dm(), list, destination, work.path(), momento(),
                                   [this](const PackageOrder &order) { refused << order.pedido; });
    }

    // Working folder handed to the send, separate from the destination, so what is made here is
    // not mistaken for something that arrived. It is removed with the fixture.
    QTemporaryDir work;
    // Grows over all sends of one test; clear it between two sends whose refusals are checked
    // separately.
    QList<int> refused;
};

TEST_F(CentralSend, ThreeOrdersOfTwoClientsArriveAsOnePackageAndAreMarkedSent)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    const SendResult result = send(server.account(), {1234, 1235, 1236});

    EXPECT_EQ(result.sent, QList<int>({1234, 1235, 1236}));
    EXPECT_EQ(result.archiveName, kArchive);
    // An ASSERT, because the lines below open the archive under exactly this name.
    ASSERT_EQ(onServer(server), QStringList{kArchive}) << "nothing else left in the folder";
    const PackageContents package = readOrderPackageFile(server.path(QStringLiteral("PEDIDOS/") + kArchive));
    // One client row goes with each order, not one per client: 1234 and 1235 are both of client
    // 152, so 152 appears twice, followed by 160 for order 1236.
    EXPECT_EQ(pedidos(package.clients), QStringList({"152", "152", "160"}));
    EXPECT_EQ(pedidos(package.orders), QStringList({"1234", "1235", "1236"}));
    // Order 1235 has no items and still goes: it has a row in the clients and orders packets and
    // none in the items or discounts.
    EXPECT_EQ(pedidos(package.items), QStringList({"1234", "1234", "1234", "1236"}));
    EXPECT_EQ(pedidos(package.itemDiscounts), QStringList({"1234", "1234", "1234", "1234", "1236"}));
    EXPECT_EQ(pedidos(package.orderDiscounts), QStringList({"1234", "1234"}));
    for (int pedido : {1234, 1235, 1236})
        EXPECT_EQ(bordero(pedido), 2) << pedido;
    // 1237 was not in the list, so its mark must not move.
    EXPECT_EQ(bordero(1237), 0);
}

TEST_F(CentralSend, EveryFailureLeavesTheMarksAndTheServerFolderAsTheyWere)
{
    LocalFtpServer server;
    LocalFtpServer cutting(100);
    ASSERT_TRUE(server.started() && cutting.started());
    FtpAccount down = server.account();
    // Same account with only the port changed, so the connection itself is what fails.
    down.port = LocalFtpServer::closedPort();
    FtpAccount wrongPassword = server.account();
    wrongPassword.password = QStringLiteral("outra");

    // A null server means there is no folder to look into afterwards. The row that removes the
    // folder must come after the other rows that use the same server, since the folder is not put
    // back; the cut upload has a server of its own.
    const struct {
        const char *what;
        FtpAccount account;
        const LocalFtpServer *server;
        bool removeFolder;
    } cases[] = {
        {"server down", down, nullptr, false},
        {"login refused", wrongPassword, &server, false},
        {"folder missing", server.account(), &server, true},
        {"upload cut short", cutting.account(), &cutting, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.removeFolder)
            QDir(server.path(QStringLiteral("PEDIDOS"))).removeRecursively();
        // Only SendError is accepted, so an exception of another type fails the test. ADD_FAILURE
        // does not leave the block, so after an unexpected success the marks and the folder are
        // still checked.
        try {
            send(c.account, {1234, 1236});
            ADD_FAILURE() << "sent";
        } catch (const SendError &error) {
            EXPECT_FALSE(error.message().isEmpty());
            // The error text must say something without repeating the account's password.
            EXPECT_FALSE(error.message().contains(LocalFtpServer::kPassword));
        }
        EXPECT_EQ(bordero(1234), 0);
        EXPECT_EQ(bordero(1236), 0);
        // Where the folder was removed there is nothing to list. In the cut upload this check
        // demands that the part already transferred is gone again.
        if (c.server && !c.removeFolder) {
            EXPECT_EQ(onServer(*c.server), QStringList()) << "no partial upload left";
        }
    }
}

TEST_F(CentralSend, AnArchiveOfTheSameNameIsKeptAndThePackageTakesTheNextSecond)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started());
    // Takes the name the send would choose first, with content that is recognisable afterwards.
    writeFile(server.path(QStringLiteral("PEDIDOS/") + kArchive), "de outro computador");
    const SendResult result = send(server.account(), {1236});
    EXPECT_EQ(result.archiveName, QStringLiteral("ArqEnv_13122026102031.rar"));
    // The earlier file must keep its content byte for byte; checking the new name alone would not
    // show an overwrite.
    EXPECT_EQ(readAll(server.path(QStringLiteral("PEDIDOS/") + kArchive)), QByteArray("de outro computador"));
    EXPECT_EQ(pedidos(readOrderPackageFile(server.path(QStringLiteral("PEDIDOS/ArqEnv_13122026102031.rar"))).orders),
              QStringList{"1236"});
}

TEST_F(CentralSend, OrdersOfClientsWithoutValidTaxNumberStayOutAndUnmarked)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started());
    const SendResult result = send(server.account(), {1236, 1237});
    // The refusal of 1237 does not hold back 1236, which goes in the same call.
    EXPECT_EQ(refused, QList<int>{1237});
    EXPECT_EQ(result.sent, QList<int>{1236});
    EXPECT_EQ(bordero(1237), 0);

    // Without this the list would hold 1237 twice after the second send.
    refused.clear();
    const SendResult nothing = send(server.account(), {1237});
    EXPECT_EQ(refused, QList<int>{1237});
    // When no order is left, no package is uploaded: the archive name is empty and the folder
    // still holds just the file of the first send.
    EXPECT_TRUE(nothing.archiveName.isEmpty());
    EXPECT_TRUE(nothing.sent.isEmpty());
    EXPECT_EQ(onServer(server).size(), 1) << "only the first package";
}

TEST_F(CentralSend, AnOrderDeletedSinceTheSearchIsNamedAndACpfClientsOrderGoesNamed)
{
    LocalFtpServer server;
    ASSERT_TRUE(server.started());
    const SendResult result = send(server.account(), {1234, 4321, 1236});
    EXPECT_EQ(result.sent, QList<int>({1234, 1236}));
    // 4321 exists in no table row, so it is reported as missing and not through the refusal
    // callback. The ASSERT guards the index access below.
    ASSERT_EQ(result.missing.size(), 1);
    EXPECT_EQ(result.missing[0].pedido, 4321);
    // withNotes puts one line per kind of note under the given headline. 1236 is sent and also
    // named, because its client has a CPF: that note is a warning, not a refusal.
    EXPECT_EQ(result.withNotes(QStringLiteral("PEDIDO(S) ENVIADO(S)!!")),
              QStringLiteral("PEDIDO(S) ENVIADO(S)!!\n"
                             "PEDIDO(S) EXCLUÍDO(S) DEPOIS DA PESQUISA, NÃO ENVIADO(S): 4321\n"
                             "PEDIDO(S) DE CLIENTE COM CPF: 1236 - UMA CENTRAL QUE SÓ ACEITA CNPJ NÃO OS IMPORTA"));
}

TEST_F(CentralSend, AColourLongerThanItsPacketFieldLeavesOnlyThatOrderOutNamingTheFieldToShorten)
{
    // The table keeps 30 characters of a discount's colour, the packet 20.
    const QString colour = QStringLiteral("VERDE MUSGO ESCURO MESCLA");
    // A second item for 1236, with the same item number, product and colour as the discount row
    // below. The colour has 25 characters, so the table's 30 hold it and the packet's 20 do not.
    insert(QStringLiteral("IMPPED"), {{"PEDIDO", 1236}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", 2}, {"COR", colour},
                                      {"SEQ", 2}, {"ITEM", 2}, {"PRODUTO", "BOTA-2"}, {"QTDTOTAL", 1}, {"TIPO", "A"},
                                      {"VALORDIGITADO", 89.9}});
    insert(QStringLiteral("PERMUL"), {{"PEDIDO", 1236}, {"ITEM", 2}, {"PRODUTO", "BOTA-2"}, {"COR", colour}, {"SEQ", 1},
                                      {"PERCENTUAL", 6}});
    // Calculated after both inserts, so that the colour and not a pending calculation is what
    // keeps the order out.
    calculate(1236);
    LocalFtpServer server;
    ASSERT_TRUE(server.started());
    // 1236 sits between two orders that go: none of its records may stay in the package.
    const SendResult result = send(server.account(), {1234, 1236, 1235});

    EXPECT_EQ(result.sent, QList<int>({1234, 1235}));
    EXPECT_EQ(bordero(1234), 2);
    EXPECT_EQ(bordero(1235), 2);
    EXPECT_EQ(bordero(1236), 0) << "left for the next send, once shortened";
    ASSERT_EQ(onServer(server), QStringList{kArchive});
    const PackageContents package = readOrderPackageFile(server.path(QStringLiteral("PEDIDOS/") + kArchive));
    // The client row of 1236 must go too: code 160 is absent, while 152 stays once for each of its
    // two orders.
    EXPECT_EQ(pedidos(package.clients), QStringList({"152", "152"}));
    EXPECT_EQ(pedidos(package.orders), QStringList({"1234", "1235"}));
    EXPECT_EQ(pedidos(package.items), QStringList({"1234", "1234", "1234"}));
    EXPECT_EQ(pedidos(package.itemDiscounts), QStringList({"1234", "1234", "1234", "1234"}));
    EXPECT_EQ(pedidos(package.orderDiscounts), QStringList({"1234", "1234"}));
    // 1236 is of a CPF client, but that note is for orders that went, so only the field to shorten
    // is named.
    EXPECT_EQ(result.withNotes(QStringLiteral("PEDIDO(S) ENVIADO(S)!!")),
              QStringLiteral("PEDIDO(S) ENVIADO(S)!!\n"
                             "PEDIDO 1236 NÃO ENVIADO: O CAMPO COR DE \"PerMul\" LEVA 20 CARACTERES E O PEDIDO "
                             "TEM \"VERDE MUSGO ESCURO MESCLA\" (25) - ENCURTE-O E ENVIE DE NOVO"))
        << "and not named as a CPF client's order either";

    // Alone, nothing goes.
    const SendResult nothing = send(server.account(), {1236});
    EXPECT_TRUE(nothing.sent.isEmpty());
    EXPECT_TRUE(nothing.archiveName.isEmpty());
    // The reason is still reported when nothing is sent, and the folder keeps just the earlier
    // package.
    EXPECT_EQ(nothing.overlong.size(), 1);
    EXPECT_EQ(onServer(server).size(), 1);
}

// Order 1236 had an item saved after its calculation and the program ended before the next one:
// its header says 0 of what its items are worth. Neither the FTP account nor the cloud folder gets
// it: nothing of it is in the package, it stays unmarked and is named with what to do, while the
// orders on either side of it go.
TEST_F(CentralSend, AnOrderNotCalculatedSinceAnItemsSaveStaysOutNamedAndTheOthersGo)
{
    saveItemThenEndBeforeTheCalculation(dm(), 1236, 7);
    allowOrderAwaitingCalculation(databaseFolder(), 1236);
    LocalFtpServer server;
    ASSERT_TRUE(server.started()) << server.startError().toStdString();
    QTemporaryDir cloud;
    ASSERT_TRUE(QDir(cloud.path()).mkdir(QStringLiteral("PEDIDOS")));
    const QString cloudOrders = cloud.filePath(QStringLiteral("PEDIDOS"));

    // The sends are stored as functions so that each runs inside the loop, under its own trace.
    // The paths can be worked out beforehand because each road starts with an empty folder and so
    // gets the first archive name.
    const struct {
        const char *road;
        std::function<SendResult()> send;
        QString arrived; // where the package lands
    } roads[] = {
        {"FTP account", [&] { return send(server.account(), {1234, 1236, 1235}); },
         server.path(QStringLiteral("PEDIDOS/") + kArchive)},
        {"cloud folder",
         [&] {
             // The destination is given the orders folder itself, so the archive lands directly in
             // it. It need only live until the send returns.
             DropboxDestination destination(cloudOrders);
             return send(destination, {1234, 1236, 1235});
         },
         QDir(cloudOrders).filePath(kArchive)},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        const SendResult result = road.send();
        // On the second road 1234 and 1235 already carry the mark of the first and go again: the
        // send follows the list it is given, and leaving out sent orders is up to the caller.
        EXPECT_EQ(result.sent, QList<int>({1234, 1235}));
        EXPECT_EQ(bordero(1236), 0) << "left for a send after its calculation";
        EXPECT_EQ(result.withNotes(QStringLiteral("PEDIDO(S) ENVIADO(S)!!")),
                  QStringLiteral("PEDIDO(S) ENVIADO(S)!!\n"
                                 "O PEDIDO 1236 NÃO FOI CALCULADO - ABRA-O NA INCLUSÃO DE PEDIDOS E CLIQUE EM "
                                 "\"CALCULO DO PEDIDO\" E ENVIE DE NOVO"))
            << "and not named as a CPF client's order either";
        const PackageContents package = readOrderPackageFile(road.arrived);
        EXPECT_EQ(pedidos(package.clients), QStringList({"152", "152"}));
        EXPECT_EQ(pedidos(package.orders), QStringList({"1234", "1235"}));
        EXPECT_EQ(pedidos(package.items), QStringList({"1234", "1234", "1234"}));
        EXPECT_EQ(pedidos(package.orderDiscounts), QStringList({"1234", "1234"}));
    }
}

} // namespace repquib::testing

namespace repquib::testing {

// The package carries memos in the code page (the format's blobs of 8-bit text): an order's remark
// and its client's remark in characters the code page lacks go with "?", and the send names each,
// the client's once however many of its orders go, with what the central office receives. An
// order left out (a colour too long) has nothing of it named but that.
TEST_F(CentralSend, MemosTheCodePageCannotCarryGoWithQuestionMarksEachNamedOnce)
{
    // The client's record is read whole, one field is replaced and the whole map is written back,
    // so the other fields keep their values.
    ClientRecord clients(dm());
    std::optional<QVariantMap> client = clients.read(152);
    ASSERT_TRUE(client);
    client->insert(QStringLiteral("OBSERVACAO"), QStringLiteral("倉庫 2 階 - ENTREGA PELA MANHÃ"));
    ASSERT_TRUE(clients.update(152, *client));
    ClientHistory remarks(dm());
    // This remark has a line break on purpose: the packet must keep it, while the notice shows a
    // space in its place.
    ASSERT_TRUE(remarks.takeOverRemark(1234, QStringLiteral("ΘΕΣΣΑΛΟΝΙΚΗ\nCAIXAS DE 12 PARES")));
    // Accented letters that the code page does have; this remark must arrive unchanged and must
    // not be named.
    ASSERT_TRUE(remarks.takeOverRemark(1235, QStringLiteral("ENTREGA NA PORTARIA, AÇÚCAR & CIA")));
    // Also not representable, but 1236 stays out for its colour, so the notice must not mention
    // this remark.
    ASSERT_TRUE(remarks.takeOverRemark(1236, QStringLiteral("ΑΘΗΝΑ")));
    const QString colour = QStringLiteral("VERDE MUSGO ESCURO MESCLA");
    insert(QStringLiteral("IMPPED"), {{"PEDIDO", 1236}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", 2}, {"COR", colour},
                                      {"SEQ", 2}, {"ITEM", 2}, {"PRODUTO", "BOTA-2"}, {"QTDTOTAL", 1}, {"TIPO", "A"},
                                      {"VALORDIGITADO", 89.9}});
    // The table keeps 30 characters of a discount's colour, the packet 20.
    insert(QStringLiteral("PERMUL"), {{"PEDIDO", 1236}, {"ITEM", 2}, {"PRODUTO", "BOTA-2"}, {"COR", colour}, {"SEQ", 1},
                                      {"PERCENTUAL", 6}});
    calculate(1236);
    QTemporaryDir cloud;
    DropboxDestination destination(cloud.path());

    const SendResult result = send(destination, {1234, 1236, 1235});
    EXPECT_EQ(result.sent, QList<int>({1234, 1235}));
    // The order left out comes first, then the client, then the order's own remark. Client 152 is
    // named with 1234, the first of its two orders that went. Each lost character gives one mark:
    // the eleven Greek letters become eleven "?".
    EXPECT_EQ(result.withNotes(QStringLiteral("PEDIDO(S) ENVIADO(S)!!")),
              QStringLiteral("PEDIDO(S) ENVIADO(S)!!\n"
                             "PEDIDO 1236 NÃO ENVIADO: O CAMPO COR DE \"PerMul\" LEVA 20 CARACTERES E O PEDIDO TEM \"%1\" (25) - "
                             "ENCURTE-O E ENVIE DE NOVO\n"
                             "CLIENTE 152 (PEDIDO 1234) ENVIADO COM \"?\" NO LUGAR DOS CARACTERES QUE O PACOTE NÃO LEVA NO "
                             "CAMPO OBSERVACAO DE \"Cliente\": A CENTRAL, SE AINDA NÃO O TEM, RECEBE \"?? 2 ? - ENTREGA PELA "
                             "MANHÃ\" - NESTE COMPUTADOR O TEXTO FICA INTEIRO\n"
                             "PEDIDO 1234 ENVIADO COM \"?\" NO LUGAR DOS CARACTERES QUE O PACOTE NÃO LEVA NO CAMPO OBSERVACAO "
                             "DE \"Capa\": A CENTRAL RECEBE \"??????????? CAIXAS DE 12 PARES\" - NESTE COMPUTADOR O TEXTO FICA "
                             "INTEIRO")
                  .arg(colour));
    // Replaced characters are something the user has to read, so this notice does not go away by
    // itself.
    EXPECT_TRUE(result.noticeStaysUntilClosed());

    // What the packets carry is what the notice says the central office receives.
    const PackageContents package = readOrderPackageFile(QDir(cloud.path()).filePath(result.archiveName));
    const auto memoOf = [](const PacketFields &fields, int row, const char *field) {
        return PacketRow(fields, row).memo(QLatin1String(field));
    };
    // Rows follow the order of sending with 1236 left out: row 0 is 1234 and row 1 is 1235.
    const PacketFields orders(package.orders);
    EXPECT_EQ(memoOf(orders, 0, "OBSERVACAO"), QStringLiteral("???????????\nCAIXAS DE 12 PARES"));
    EXPECT_EQ(memoOf(orders, 1, "OBSERVACAO"), QStringLiteral("ENTREGA NA PORTARIA, AÇÚCAR & CIA"));
    const PacketFields clientsSent(package.clients);
    // The three characters the code page lacks are replaced one for one; the digit, the spaces and
    // the "Ã" come through.
    EXPECT_EQ(memoOf(clientsSent, 0, "OBSERVACAO"), QStringLiteral("?? 2 ? - ENTREGA PELA MANHÃ"));

    // Texts the code page holds whole name nothing, and the notice goes by its time.
    const SendResult plain = send(destination, {1239});
    // 1239 belongs to client 160. An order of 152 would not do here, as that client's remark would
    // be named again.
    EXPECT_TRUE(plain.changed.isEmpty());
    EXPECT_FALSE(plain.noticeStaysUntilClosed());
}

} // namespace repquib::testing
