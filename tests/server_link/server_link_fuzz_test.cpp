// Mutated replies of the application server through the REST client, the data-set codec and the
// reception: nothing crashes or hangs, every refusal is a message, and a refused reply writes
// nothing. Short runs with two fixed seeds run with the tests; a long one by hand:
//   REPQUIB_FUZZ_ITERATIONS=20000 REPQUIB_FUZZ_SEED=7 ./repquib_server_link_tests --gtest_filter='ServerLinkFuzz.*'
#include "data/dmservidor.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/table_rows.h"
#include "exchange/server_link/fd_json_datasets.h"
#include "exchange/server_link/server_methods.h"
#include "exchange/server_link/server_reception.h"
#include "platform/rest_client.h"
#include "registrations/client_record.h"
#include "tests/test_databases.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <random>

namespace repquib {
namespace {

using testing::firstValue;

// An unset, non-numeric, zero or negative variable gives the fallback, so a mistyped value cannot
// turn the run into one of no iterations.
int fuzzSetting(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Builds the envelope {"result":[{name: base64 text}]} with a single set in it. Mutator::storage
// takes apart exactly this shape, so the two must change together.
QByteArray reply(const StoredDataSet &set)
{
    TFDJSONDataSets list;
    list.add(set);
    return QJsonDocument(QJsonObject{{QStringLiteral("result"), QJsonArray{list.toJson()}}}).toJson(QJsonDocument::Compact);
}

StoredDataSet clientsSet()
{
    StoredDataSet set{QStringLiteral("Clientes"), {}, {}};
    QVariantList row;
    for (const char *field : {"Nome", "NomeFan", "Ie", "CNPJ", "Contato", "ENDERECO", "Bairro", "Cidade", "Uf", "CEP",
                              "Telefone", "CELULAR", "Email", "Numero", "Complemento"}) {
        set.columns.push_back({QString::fromLatin1(field), StoredType::Text, 30});
        // Cuts the text to two characters, "ÇN" for Nome, so that it fits even a short field such
        // as Uf while still sending a non-ASCII letter through the codec.
        row << QStringLiteral("Ç%1").arg(QString::fromLatin1(field)).left(2);
    }
    // Index 3 is CNPJ in the list above; reordering the fields breaks this. The number differs
    // from that of the client inserted in SetUp, so the row describes another client.
    row[3] = QStringLiteral("22.222.222/0001-22");
    set.rows.push_back(row);
    return set;
}

// Two orders for the client that SetUp inserts, matched by CNPJ. The totals agree with itemsSet:
// 30 + 6 = 36 in value, 0 + 4 = 4 of discount, 3 + 1 = 4 pieces. Change one set and the other has
// to follow. OB2 is null so that an empty value is carried too.
StoredDataSet ordersSet()
{
    StoredDataSet set{QStringLiteral("Pedidos"),
                      {{QStringLiteral("PEDIDO"), StoredType::Integer, 0},
                       {QStringLiteral("CNPJCLI"), StoredType::Text, 18},
                       {QStringLiteral("CODCLI"), StoredType::Integer, 0},
                       {QStringLiteral("CODVEN"), StoredType::Integer, 0},
                       {QStringLiteral("DATPED"), StoredType::Date, 0},
                       {QStringLiteral("OB1"), StoredType::Text, 90},
                       {QStringLiteral("OB2"), StoredType::Text, 90},
                       {QStringLiteral("FORPAG"), StoredType::Text, 50},
                       {QStringLiteral("CONPAG"), StoredType::Text, 50},
                       {QStringLiteral("VALTOT"), StoredType::Money, 0},
                       {QStringLiteral("DESVAL"), StoredType::Money, 0},
                       {QStringLiteral("QTDTOT"), StoredType::Float, 0},
                       {QStringLiteral("TABELA"), StoredType::Text, 20}},
                      {}};
    for (int pedido : {11, 12})
        set.rows.push_back({pedido, QStringLiteral("11.111.111/0001-11"), 1, 3, QDate(2024, 3, 5), QStringLiteral("ÁGUA"),
                            QVariant(), QStringLiteral("BOLETO"), QStringLiteral("30"), 36.0, 4.0, 4.0,
                            QStringLiteral("T1")});
    return set;
}

// The columns are pushed in groups by type, and the 13 values of each row follow that order. The
// codes 1, 1, 1 and P1 are those of the product created in SetUp.
StoredDataSet itemsSet()
{
    StoredDataSet set{QStringLiteral("Itens"), {}, {}};
    for (const char *field : {"FORNECEDOR", "CLASSE", "SEQUSUARIO", "SEQ"})
        set.columns.push_back({QString::fromLatin1(field), StoredType::Integer, 0});
    set.columns.push_back({QStringLiteral("CODPRO"), StoredType::Text, 20});
    for (const char *field : {"QUANTIDADE", "VALUNI", "VALTOT"})
        set.columns.push_back({QString::fromLatin1(field), StoredType::Float, 0});
    set.columns.push_back({QStringLiteral("DESPRO"), StoredType::Text, 250});
    for (const char *field : {"DESPER", "IPI", "VALBRU", "DESVAL"})
        set.columns.push_back({QString::fromLatin1(field), StoredType::Money, 0});
    // 3 pieces at 10,00; 1 at 10,00 less 4,00 (40 % of it).
    set.rows.push_back({1, 1, 1, 1, QStringLiteral("P1"), 3.0, 10.0, 30.0, QStringLiteral("PEÇA"), 0.0, 0.0, 30.0, 0.0});
    set.rows.push_back({1, 1, 1, 2, QStringLiteral("P1"), 1.0, 10.0, 6.0, QStringLiteral("PEÇA"), 40.0, 0.0, 10.0, 4.0});
    return set;
}

// Mutations of a reply: of its bytes, of the JSON of its envelope, and of the data set it carries.
class Mutator {
public:
    // All choices are drawn from this one generator, so a seed repeats a run only while the order
    // of the draws stays the same. The standard leaves the algorithm of uniform_int_distribution
    // open, so another standard library may give another series.
    explicit Mutator(unsigned seed) : m_random(seed) {}

    QByteArray mutate(const QByteArray &valid)
    {
        // Three of the six outcomes, 3 to 5, fall to the default, so half of the mutations are
        // made inside the data set, past the envelope.
        switch (pick(6)) {
        case 0:
            return bytes(valid);
        case 1:
            return tokens(valid);
        case 2:
            // Keeps between 0 and size - 1 bytes, so the reply is always cut short and may be
            // empty.
            return QByteArray(valid).left(pick(static_cast<int>(valid.size())));
        default:
            return storage(valid);
        }
    }

private:
    // Gives 0 to below - 1. The guard is needed for empty data: the distribution requires its
    // lower bound not to exceed the upper one, and 0 to -1 would break that.
    int pick(int below) { return below <= 1 ? 0 : std::uniform_int_distribution<int>(0, below - 1)(m_random); }

    QByteArray bytes(QByteArray data)
    {
        const int changes = 1 + pick(8);
        // A removal can empty the array, and there would then be no byte to index, hence the
        // second condition.
        for (int i = 0; i < changes && !data.isEmpty(); ++i) {
            const int at = pick(static_cast<int>(data.size()));
            switch (pick(3)) {
            case 0:
                data[at] = static_cast<char>(pick(256));
                break;
            case 1:
                data.remove(at, 1 + pick(16));
                break;
            default:
                // Repeats up to 32 bytes taken from elsewhere in the data. Both mid and remove
                // stop at the end of the array, so the lengths need no clipping here.
                data.insert(at, data.mid(pick(static_cast<int>(data.size())), 1 + pick(32)));
            }
        }
        return data;
    }

    // A value, key or name swapped for another kind of JSON.
    QByteArray tokens(QByteArray data)
    {
        // Besides the wrong types there are edge values: 1e309 is beyond the range of a double,
        // 9007199254740993 is 2^53 + 1 and cannot be held exactly by one, and the last two strings
        // carry a NUL character and half of a surrogate pair.
        static const char *const pieces[] = {"null", "\"\"", "[]", "{}", "true", "-1", "1e309", "9007199254740993",
                                             "\"x\"", "\"20181345\"", "\"Geometry\"", "\"Original\"", "0.5",
                                             "\"result\"", "\"FDBS\"", "\"\\u0000\"", "\"\\ud800\""};
        const int changes = 1 + pick(4);
        for (int i = 0; i < changes; ++i) {
            // Finds the first comma from a random position and the last colon before it, and
            // replaces what lies between. In {"a":1,"b":2} position 2 finds the comma at 6 and the
            // colon at 4, so the 1 is swapped. This works on the text alone, so either mark may
            // belong to a string.
            const int at = pick(static_cast<int>(data.size()));
            const int end = data.indexOf(',', at);
            if (end < 0)
                continue;
            const int colon = data.lastIndexOf(':', end);
            // A colon more than 200 bytes before the chosen position is passed over, which keeps
            // one change from swallowing a long stretch of the data.
            if (colon < at - 200 || colon < 0)
                continue;
            data.replace(colon + 1, end - colon - 1, pieces[pick(static_cast<int>(std::size(pieces)))]);
        }
        return data;
    }

    // The data set inside the list, mutated and encoded again (now and then left unencoded).
    QByteArray storage(const QByteArray &valid)
    {
        QJsonObject envelope = QJsonDocument::fromJson(valid).object();
        QJsonArray result = envelope.value(QStringLiteral("result")).toArray();
        QJsonObject list = result.first().toObject();
        // Relies on the valid reply holding at least one set; reply() puts in exactly one.
        const QString name = list.keys().first();
        QByteArray inner = QByteArray::fromBase64(list.value(name).toString().toLatin1());
        inner = pick(2) == 0 ? tokens(inner) : bytes(inner);
        // One time in ten the mutated bytes go in without base64. fromLatin1 maps each byte to one
        // character, so none is lost in making the string.
        list.insert(name, QString::fromLatin1(pick(10) == 0 ? inner : inner.toBase64()));
        // One time in eight the same content is added under a second name, giving a list of two
        // sets where one is expected.
        if (pick(8) == 0)
            list.insert(name + QLatin1Char('2'), list.value(name));
        // The Qt JSON containers hand out copies, so the changed list must be put back into the
        // array, and the array into the envelope, for the mutation to count.
        result[0] = list;
        envelope.insert(QStringLiteral("result"), result);
        return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    }

    std::mt19937 m_random;
};

class ServerLinkFuzz : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This client and the product below are what the valid orders and items refer to. The
        // opening stock of 1000 is the figure the check in run() counts down from.
        ClientRecord(*dm).insert({{QStringLiteral("NOME"), QStringLiteral("LOJA")},
                                  {QStringLiteral("CGC"), QStringLiteral("11.111.111/0001-11")}});
        SharedQuery products(QStringLiteral("QProdutosFuzz"), dm->DalmorQuibTransFB);
        insertRow(products, schemaTable(QStringLiteral("PRODUTO")),
                  {{QStringLiteral("COD_LINHA"), 1}, {QStringLiteral("COD_CLASSE"), 1}, {QStringLiteral("SEQ_USUARIO"), 1},
                   {QStringLiteral("COD_DA_FABRICA"), QStringLiteral("P1")}, {QStringLiteral("ESTOQUE"), 1000}});
    }

    // What a refused reply must leave as it was: the orders side, and the clients when the
    // refused reply was the clients' own (a reply of orders comes after the clients were stored).
    QVariantList snapshot(bool clients)
    {
        // Reads both databases, since a refusal must leave neither of them changed. Two snapshots
        // can be compared only if taken with the same flag, as it decides the length of the list.
        QVariantList values;
        if (clients)
            values << firstValue(dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE"));
        for (const char *sql : {"select count(*) from CAPPED", "select count(*) from IMPPED", "select count(*) from MOVESTS"})
            values << firstValue(dm->DalmorQuib, QString::fromLatin1(sql));
        values << firstValue(dm->DalmorQuibTransFB, QStringLiteral("select count(*) from CONTPED"));
        values << firstValue(dm->DalmorQuibTransFB, QStringLiteral("select ESTOQUE from PRODUTO"));
        return values;
    }

    // Runs the mutated replies; the reception stores whole orders only, or refuses with a message.
    void run(unsigned seed, int iterations);

    testing::TestDatabases local;
    std::unique_ptr<TDMTab> dm = local.dataModule();
    TDMServidor servidor;
};

void ServerLinkFuzz::run(unsigned seed, int iterations)
{
    Mutator mutator(seed);
    // valid and methods run in parallel: the same index gives a reply and the method it answers,
    // and target picks from both.
    const QByteArray valid[] = {reply(clientsSet()), reply(ordersSet()), reply(itemsSet())};
    const char *const methods[] = {"PegaClienteNovosDoAmazon", "VerSeTemPedido", "BaixaCorpoPedido"};
    // The answer to any method outside those three, a set with one row holding 1, so a reception
    // is not stopped by the calls around them.
    const QByteArray done = reply({QStringLiteral("R"), {{QStringLiteral("R"), StoredType::Integer, 0}}, {{1}}});

    RestConnection connection;
    connection.settings.host = QStringLiteral("127.0.0.1");
    int refused = 0;
    for (int i = 0; i < iterations; ++i) {
        // The three replies take turns, and just one is mutated per iteration. The other two stay
        // valid, so a refusal can be put down to that one.
        const int target = i % 3;
        const QByteArray mutated = mutator.mutate(valid[target]);
        // The lambda refers to this iteration's mutated and target, so it has to be set anew each
        // time round.
        connection.setTransport([&](const RestSettings &, const RestRequest &request) {
            for (int m = 0; m < 3; ++m) {
                // The slashes on both sides make the whole method name match, not a part of a
                // longer one. An address ends in a slash even without parameters.
                if (request.url.contains(QByteArray("/") + methods[m] + '/'))
                    return RestReply{200, m == target ? mutated : valid[m], QByteArrayLiteral("S1")};
            }
            return RestReply{200, done, {}};
        });
        const QVariantList before = snapshot(target == 0);
        QStringList notices;
        TServerMethods1Client proxy(connection);
        ServerReception reception(*dm, servidor, proxy, [&notices](const QString &text) { notices << text; });
        try {
            reception.RecebePedidosServidor();
        } catch (const RestError &error) {
            ++refused;
            ASSERT_FALSE(error.message().isEmpty()) << i;
            // The databases are kept from one iteration to the next, so the comparison is with the
            // state just before this reception, not with an empty one.
            ASSERT_EQ(snapshot(target == 0), before) << "a refused reply wrote something: " << i << " "
                                          << mutated.left(300).toStdString();
        }
        for (const QString &notice : notices)
            ASSERT_FALSE(notice.trimmed().isEmpty()) << i;
        // Whole orders only: one stock exit per item, and the stock lowered by exactly the items.
        ASSERT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select count(*) from MOVESTS")),
                  firstValue(dm->DalmorQuib, QStringLiteral("select count(*) from IMPPED"))) << i;
        // Holds over all iterations so far: with items for 4 pieces stored, the stock must be 996.
        // coalesce covers the time before the first item, when sum gives null.
        ASSERT_DOUBLE_EQ(
            firstValue(dm->DalmorQuibTransFB, QStringLiteral("select ESTOQUE from PRODUTO")).toDouble(),
            1000 - firstValue(dm->DalmorQuib, QStringLiteral("select coalesce(sum(QTDTOTAL), 0) from IMPPED where PRODUTO = 'P1'")).toDouble())
            << i;
    }
    // Guards the test itself. With 120 iterations, more than 30 must be refused and at least one
    // must pass; otherwise the mutations would be too mild or too destructive to show anything.
    EXPECT_GT(refused, iterations / 4) << "the mutations reach the refusals";
    EXPECT_LT(refused, iterations) << "and some mutated replies still pass";
}

TEST_F(ServerLinkFuzz, MutatedRepliesAreReadOrRefusedCleanly)
{
    run(static_cast<unsigned>(fuzzSetting("REPQUIB_FUZZ_SEED", 44)), fuzzSetting("REPQUIB_FUZZ_ITERATIONS", 120));
}

// A second series, past the reply that once stored an item of a product nobody has.
TEST_F(ServerLinkFuzz, ASecondSeriesKeepsTheStockWhole)
{
    // Seed and length are fixed here, so the environment variables change the first series only.
    run(99, 500);
}

} // namespace
} // namespace repquib
