// The REST layer and the proxy against the test application server: the addresses of the
// methods, the session sent back, and the replies refused for their shape.
#include "data/dmservidor.h"
#include "exchange/server_link/server_methods.h"
#include "exchange/server_link/server_reception.h"
#include "exchange/server_link/server_settings.h"
#include "platform/rest_client.h"
#include "tests/server_link/central_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace repquib {
namespace {

using testing::CentralServer;

// Each row runs through restMethodUrl. The dot in the command splits it into two path segments,
// and every GET parameter becomes one segment closed by its own slash, so an empty parameter still
// shows, as "//" in the LerPedidoPer row.
TEST(RestUrl, MethodsAndTheirParametersMakeOneSegmentEach)
{
    // Port 0 leaves the port out of the address. A slash inside a parameter must come out as %2F,
    // or "01/02/2018" would count as three segments, and ".." as %2E%2E, or it could be resolved
    // as a step up the path. The POST row has a parameter that must not appear in the address.
    const struct {
        const char *host;
        int port;
        const char *command;
        RestVerb verb;
        QStringList parameters;
        const char *url;
    } cases[] = {
        {"srv.exemplo.com.br", 0, "TServerMethods1.VerSeTemPedido", RestVerb::Get, {},
         "http://srv.exemplo.com.br/datasnap/rest/TServerMethods1/VerSeTemPedido/"},
        {"10.0.0.5", 8080, "TServerMethods1.BaixaCorpoPedido", RestVerb::Get, {QStringLiteral("42")},
         "http://10.0.0.5:8080/datasnap/rest/TServerMethods1/BaixaCorpoPedido/42/"},
        {"srv", 211, "TServerMethods1.LerPedidoPer", RestVerb::Get, {QString(), QStringLiteral("01/02/2018")},
         "http://srv:211/datasnap/rest/TServerMethods1/LerPedidoPer//01%2F02%2F2018/"},
        {"srv", 0, "TServerMethods1.ListarClientes", RestVerb::Get,
         {QStringLiteral("7"), QStringLiteral("SÃO PAULO")},
         "http://srv/datasnap/rest/TServerMethods1/ListarClientes/7/S%C3%83O%20PAULO/"},
        {"srv", 0, "TServerMethods1.ExclueClienteRecebidoDoCelular", RestVerb::Get,
         {QStringLiteral("a:b?c#d&e%f")},
         "http://srv/datasnap/rest/TServerMethods1/ExclueClienteRecebidoDoCelular/a%3Ab%3Fc%23d%26e%25f/"},
        {"srv", 0, "TServerMethods1.BaixaCorpoPedido", RestVerb::Get, {QStringLiteral("..")},
         "http://srv/datasnap/rest/TServerMethods1/BaixaCorpoPedido/%2E%2E/"},
        {"srv", 0, "TServerMethods1.\"InsCapPed\"", RestVerb::Post, {QStringLiteral("ignorado")},
         "http://srv/datasnap/rest/TServerMethods1/%22InsCapPed%22/"},
    };
    for (const auto &c : cases) {
        RestSettings settings;
        settings.host = QString::fromLatin1(c.host);
        settings.port = c.port;
        EXPECT_EQ(restMethodUrl(settings, QString::fromUtf8(c.command), c.verb, c.parameters), QByteArray(c.url))
            << c.command;
    }
    // A port that is set is written even when it is the default of the protocol: 443 stays in the
    // https address.
    RestSettings secure;
    secure.protocol = QStringLiteral("https");
    secure.host = QStringLiteral("srv");
    secure.port = 443;
    EXPECT_EQ(restMethodUrl(secure, QStringLiteral("TServerMethods1.PegaLinha"), RestVerb::Get),
              QByteArray("https://srv:443/datasnap/rest/TServerMethods1/PegaLinha/"));
}

// The refusal comes from building the address, before any connection exists. The rows cover a
// protocol other than http or https, an empty host, a host that would bring its own path or user
// part, and a port above 65535.
TEST(RestUrl, SettingsThatMakeNoAddressAreRefused)
{
    const struct {
        const char *protocol;
        const char *host;
        int port;
    } cases[] = {{"ftp", "srv", 0}, {"http", "", 0}, {"http", "srv/x", 0}, {"http", "user@srv", 0},
                 {"http", "srv", 70000}};
    for (const auto &c : cases) {
        RestSettings settings;
        settings.protocol = QString::fromLatin1(c.protocol);
        settings.host = QString::fromLatin1(c.host);
        settings.port = c.port;
        EXPECT_THROW(restMethodUrl(settings, QStringLiteral("TServerMethods1.PegaLinha"), RestVerb::Get), RestError)
            << c.protocol << " " << c.host;
    }
}

// A body that is valid JSON is not enough: "[1]" is no object, and a "result" that is an object
// instead of an array counts as missing. With an error status, the server's own "error" text is
// passed on when the body has one; an HTML body leaves just the status in the message.
TEST(RestResult, RefusesWhatIsNoResult)
{
    const struct {
        int status;
        const char *body;
        const char *message;
    } cases[] = {
        {200, "", "não é um objeto JSON"},
        {200, "[1]", "não é um objeto JSON"},
        {200, "{\"resultado\": []}", "falta o resultado"},
        {200, "{\"result\": {}}", "falta o resultado"},
        {500, "{\"error\": \"Tabela CAPPEDREC inexistente\"}", "HTTP 500): Tabela CAPPEDREC inexistente"},
        {404, "<html>not found</html>", "erro HTTP 404"},
    };
    for (const auto &c : cases) {
        try {
            // Reaching the next line means the reply was accepted. ADD_FAILURE records that
            // without leaving the loop, so the remaining rows still run.
            restResult({c.status, QByteArray(c.body), {}});
            ADD_FAILURE() << c.body << ": accepted";
        } catch (const RestError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.message))) << error.message().toStdString();
        }
    }
    // A good reply gives back the array under "result" itself, so the caller takes the method's
    // return value from its first element.
    EXPECT_EQ(restResult({200, QByteArray("{\"result\": [true]}"), {}}).first().toBool(), true);
}

// Joins a running test server, local databases and a client connection. Proxies are made as needed
// over the one connection, which holds the settings and the session, so whatever a test changes
// there applies to all later calls.
class ServerCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Order 7 is the one the server reports when no prepared reply stands in its way; the
        // shape test ends by looking for that number.
        central.addOrder(7, QStringLiteral("11.111.111/0001-11"), 1, 3, QDate(2024, 3, 5), 100, 0, 2);
    }

    // Returns false instead of asserting, so the calling test can stop itself and print
    // startError(). The port is read after the start has succeeded.
    bool start()
    {
        if (!central.start())
            return false;
        connection.settings.host = QStringLiteral("127.0.0.1");
        connection.settings.port = central.port();
        return true;
    }

    // Puts a fixed reply in the server's folder under the method's name. Opening with WriteOnly
    // truncates, so a second call for the same method replaces the first reply, and the file is
    // closed, hence flushed, when the function returns. The ASSERT leaves this function only, not
    // the test that called it.
    void prepare(const char *method, const QByteArray &reply)
    {
        QFile file(central.repliesFolder() + QLatin1Char('/') + QLatin1String(method) + QStringLiteral(".json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reply);
    }

    // Runs one count of the server's orders and turns the outcome into text: the message of the
    // refusal, or an empty string on success. The proxy and reception are new each time, while
    // servidor and the connection carry over between calls. An exception of another type is not
    // caught and fails the test.
    QString countError()
    {
        TServerMethods1Client proxy(connection);
        ServerReception reception(*dm, servidor, proxy, [](const QString &) {});
        try {
            reception.ContaPedidosServidor();
        } catch (const RestError &error) {
            return error.message();
        }
        return {};
    }

    CentralServer central;
    testing::TestDatabases local;
    // Made from local, so it must be declared after it: members are built in this order and
    // destroyed in reverse, and the data module goes before its databases.
    std::unique_ptr<TDMTab> dm = local.dataModule();
    TDMServidor servidor;
    RestConnection connection;
};

TEST_F(ServerCalls, TheSessionTheServerOpensIsSentBackOnEveryLaterCall)
{
    ASSERT_TRUE(start()) << central.startError().toStdString();
    TServerMethods1Client proxy(connection);
    proxy.VerSeTemPedido();
    // Taken after the first call, since the session comes with the server's reply to it.
    const QByteArray session = connection.sessionId();
    EXPECT_FALSE(session.isEmpty());
    TServerMethods1Client(connection).BaixaCorpoPedido(QStringLiteral("7")); // another proxy, the same session
    proxy.VerSeTemPedido();
    EXPECT_EQ(connection.sessionId(), session);

    const QList<QJsonObject> requests = central.requests();
    ASSERT_EQ(requests.size(), 3);
    // isNull() is false for a key that is absent, so this also relies on the server recording an
    // explicit null for a call that brought no session.
    EXPECT_TRUE(requests[0].value(QStringLiteral("session")).isNull());
    EXPECT_EQ(requests[1].value(QStringLiteral("session")).toString().toLatin1(), session);
    EXPECT_EQ(requests[1].value(QStringLiteral("params")).toArray().first().toString(), QStringLiteral("7"));
    EXPECT_EQ(requests[2].value(QStringLiteral("session")).toString().toLatin1(), session);
}

TEST_F(ServerCalls, TheSettingsGiveTheAddressAndLoginWithThePasswordSealedAtItsFirstUse)
{
    // The fixture's start() is not used here because connection.settings is replaced as a whole
    // below.
    ASSERT_TRUE(central.start()) << central.startError().toStdString();
    {
        // The password goes in as plain text, the state in which serverSettings first finds it.
        // The block ends the object's life before the settings are read again.
        QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
        settings.setValue(QStringLiteral("Servidor/Endereco"), QStringLiteral("127.0.0.1"));
        settings.setValue(QStringLiteral("Servidor/Usuario"), QStringLiteral("central"));
        settings.setValue(QStringLiteral("Servidor/Senha"), QStringLiteral("s3gr3do"));
    }
    connection.settings = serverSettings(central.port());
    EXPECT_EQ(connection.settings.password, QStringLiteral("s3gr3do"));
    // Read through a new QSettings, to see what the first serverSettings call left in storage
    // rather than what it returned.
    const QString stored = QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"))
                               .value(QStringLiteral("Servidor/Senha"))
                               .toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("sb1:"))) << "no longer kept in clear";
    // This second read starts from the sealed value, so it shows that the sealed form can be
    // opened again. The protocol was never stored, and http is what it falls back to.
    EXPECT_EQ(serverSettings(central.port()).password, QStringLiteral("s3gr3do"));
    EXPECT_EQ(serverSettings(central.port()).protocol, QStringLiteral("http"));

    TServerMethods1Client(connection).VerSeTemPedido();
    ASSERT_EQ(central.requests().size(), 1);
    // Basic authentication is the base64 of user and password joined by a colon, so this compares
    // what reached the server with the opened password, not the sealed one.
    EXPECT_EQ(central.requests()[0].value(QStringLiteral("auth")).toString(),
              QStringLiteral("Basic ") + QString::fromLatin1(QByteArray("central:s3gr3do").toBase64()));
    // These settings outlive the fixture, so the group is removed for the sake of other tests that
    // read it.
    QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).remove(QStringLiteral("Servidor"));
}

TEST_F(ServerCalls, ARepliesShapeIsCheckedBeforeAnythingIsKept)
{
    // A data set that decodes correctly, with one PEDIDO column and one row. The rows below that
    // use it therefore fail for the number of sets or for the absent CNPJCLI, not for their
    // encoding.
    const QString oneSet = QString::fromLatin1(TFDJSONDataSets::writeStorage({QStringLiteral("A"),
                                                                                {{QStringLiteral("PEDIDO"), StoredType::Integer, 0}},
                                                                                {{1}}})
                                                   .toBase64());
    // The binary row gives its length, 15 (2 + 11 + 2 bytes), because it holds a zero byte at
    // which a plain C string would end.
    const struct {
        QByteArray reply;
        const char *message;
    } cases[] = {
        {"{\"result\": [null]}", "não devolveu dados em VerSeTemPedido"},
        {"{\"result\": [{}]}", "devolveu 0 conjuntos de dados"},
        {"{\"result\": [{\"A\": \"" + oneSet.toLatin1() + "\", \"B\": \"" + oneSet.toLatin1() + "\"}]}",
         "devolveu 2 conjuntos de dados"},
        {"{\"result\": [{\"A\": \"" + QByteArray("\x01\x02" "binary form" "\x00\xff", 15).toBase64() + "\"}]}",
         "formato de dados do servidor não reconhecido"},
        {"{\"result\": [{\"A\": \"" + oneSet.toLatin1() + "\"}]}", "não enviou o campo CNPJCLI"},
        {"{\"result\": []}", "resultado vazio"},
        {"{\"result\": [\"texto\"]}", "formato de dados do servidor não reconhecido"},
    };
    ASSERT_TRUE(start()) << central.startError().toStdString();
    // 99 is a marker no reply contains. If it is still there after a refusal, the table was
    // neither cleared nor partly filled.
    servidor.FDMemCapPedRec.load({{QStringLiteral("PEDIDO"), FieldType::Integer, 0, false, false, false}}, {{99}});
    for (const auto &c : cases) {
        prepare("VerSeTemPedido", c.reply);
        EXPECT_TRUE(countError().contains(QString::fromUtf8(c.message))) << c.reply.toStdString() << " -> "
                                                                          << countError().toStdString();
        ASSERT_EQ(servidor.FDMemCapPedRec.recordCount(), 1) << "the memory table keeps what it held";
        EXPECT_EQ(servidor.FDMemCapPedRec.value(0, QStringLiteral("PEDIDO")).toInt(), 99);
    }
    // Without the prepared file the server answers from its own orders. The good reply then
    // replaces the marker row instead of adding to it: one record, now 7.
    QFile::remove(central.repliesFolder() + QStringLiteral("/VerSeTemPedido.json"));
    EXPECT_EQ(countError(), QString());
    EXPECT_EQ(servidor.FDMemCapPedRec.recordCount(), 1);
    EXPECT_EQ(servidor.FDMemCapPedRec.value(0, QStringLiteral("PEDIDO")).toInt(), 7);
}

TEST_F(ServerCalls, AReplyLongerThanItsSettingAllowsIsRefusedNamingTheSetting)
{
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    // Starts from an empty group, so that the next line measures the default limit and not a
    // stored one.
    settings.remove(QStringLiteral("Servidor"));
    EXPECT_GE(serverSettings(0).maxReplyBytes, 200LL * 1024 * 1024) << "the 100,000 clients of a large agency fit";
    settings.setValue(QStringLiteral("Servidor/MegabytesResposta"), 1);
    ASSERT_TRUE(central.start()) << central.startError().toStdString();
    connection.settings = serverSettings(central.port());
    // No Servidor/Endereco is stored in this test, so the host has to be set by hand.
    connection.settings.host = QStringLiteral("127.0.0.1");
    // 1100 * 1024 is 1,126,400 bytes, just over the 1,048,576 of 1 MB. The string is no data set
    // either, so getting the size message shows that the limit is applied before the content is
    // examined.
    prepare("VerSeTemPedido", "{\"result\": [\"" + QByteArray(1100 * 1024, 'A') + "\"]}");
    EXPECT_EQ(countError(), QStringLiteral("A resposta do servidor é grande demais. O limite é de 1 MB, dado pela "
                                           "configuração Servidor/MegabytesResposta."));
    // A reply the transport hands over whole is held to the same limit.
    connection.setTransport([](const RestSettings &, const RestRequest &) {
        // 2 MB of spaces is not JSON, so this too would give a different message if the body were
        // parsed before it was measured.
        return RestReply{200, QByteArray(2 * 1024 * 1024, ' '), {}};
    });
    EXPECT_TRUE(countError().startsWith(QStringLiteral("A resposta do servidor é grande demais. O limite é de 1 MB")));
    connection.setTransport({});
    settings.remove(QStringLiteral("Servidor"));
}

TEST_F(ServerCalls, AServerThatDoesNotAnswerEndsTheCallWithinItsTimeOut)
{
    // Nothing has to call nextConnection(): the system completes the connection for a listening
    // socket, and the client is left waiting for a reply.
    QTcpServer silent; // accepts the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    connection.settings.host = QStringLiteral("127.0.0.1");
    connection.settings.port = silent.serverPort();
    connection.settings.replyTimeoutMs = 300;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(countError().contains(QStringLiteral("não respondeu a tempo")));
    // Far above the 300 ms set, so a slow machine does not fail the test, yet low enough to notice
    // a call that ignores its time-out.
    EXPECT_LT(timer.elapsed(), 5000);

    // With the listener gone the same port refuses the connection, which must give a different
    // message from the time-out. The expected text stops at the colon because the port changes
    // from run to run.
    silent.close();
    EXPECT_TRUE(countError().contains(QStringLiteral("Não foi possível comunicar com o servidor 127.0.0.1:")));
}

} // namespace
} // namespace repquib
