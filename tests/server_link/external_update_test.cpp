// The update of an outside computer from the test application server and a replica database on a
// Firebird server run by the test: every table replaced by the server's rows, the period's orders
// with their items and discounts, the initial load, and nothing changed when a peer fails.
#include "data/dmservidor.h"
#include "data/dmtab.h"
#include "data/fb_native.h"
#include "data/limbo_transactions.h"
#include "data/option_flags.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "exchange/client_moves.h"
#include "exchange/orders_from_central.h"
#include "exchange/received_client.h"
#include "exchange/server_link/external_update.h"
#include "exchange/server_link/external_update_window_105.h"
#include "exchange/server_link/initial_load.h"
#include "exchange/server_link/replica_link.h"
#include "exchange/server_link/server_methods.h"
#include "exchange/server_link/server_reception.h"
#include "orders/central_order_mark.h"
#include "orders/order_figures_reading.h"
#include "orders/order_stock.h"
#include "orders/order_write.h"
#include "platform/question_dialog.h"
#include "platform/rest_client.h"
#include "registrations/client_record.h"
#include "registrations/password_hash.h"
#include "tests/client_code_rows.h"
#include "tests/commit_refusal.h"
#include "tests/consistency/consistency_check.h"
#include "tests/exchange/local_firebird_server.h"
#include "tests/notice_catcher.h"
#include "tests/patience.h"
#include "tests/registered_client.h"
#include "tests/server_link/central_server.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QFrame>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSettings>

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

namespace repquib {
namespace {

using testing::CentralServer;
using testing::LocalFirebirdServer;
using testing::TestDatabases;

const QDate kToday(2024, 3, 31);
// A CPF that passes its check digits, of a local client the server does not have.
const QString kMinhaLojaCpf = QStringLiteral("529.982.247-25");
const QString kStart = QStringLiteral("01/03/2024");
// The client of this computer's own orders (400 and 500): one the central office has too.
constexpr int kOrdersClient = 3;

// A whole row of a table: the values given, and for every other column a value of its kind.
QVariantMap completeRow(const QString &table, const QVariantMap &given)
{
    QVariantMap row;
    for (const ColumnDef &column : schemaTable(table).columns) {
        if (given.contains(column.name)) {
            row.insert(column.name, given.value(column.name));
            continue;
        }
        switch (column.type) {
        case ColumnType::Integer:
            row.insert(column.name, 0);
            break;
        case ColumnType::Float:
        case ColumnType::Money:
        case ColumnType::Decimal:
            row.insert(column.name, 0.0);
            break;
        case ColumnType::Date:
        case ColumnType::Timestamp:
            row.insert(column.name, QDate(2024, 1, 2));
            break;
        case ColumnType::Varchar:
            row.insert(column.name, QStringLiteral("."));
            break;
        case ColumnType::TextBlob:
            row.insert(column.name, QString());
            break;
        case ColumnType::BinaryBlob:
            break;
        }
    }
    return row;
}

void insertInto(FbConnection &db, const QString &table, const QVariantMap &given)
{
    SharedQuery query(QStringLiteral("QTeste"), db);
    insertRow(query, schemaTable(table), completeRow(table, given));
}

// The line naming a server order passed over whole for items that cannot be stored.
QString passedOverForItems(int pedido)
{
    return QStringLiteral("PEDIDO %1: não recebido por item(ns) que não pode(m) ser gravado(s); o pedido deste computador "
                          "fica como estava")
        .arg(pedido);
}

// The closing message of a run with those counts.
QString closingOf(int stored, int skipped, int itemsSkipped, int clientsSkipped, const QStringList &passedOver = {},
                const QStringList &clientsKept = {})
{
    return ExternalUpdate::closingMessage({stored, skipped, itemsSkipped, clientsSkipped, passedOver, clientsKept, {}, {}});
}

// Each table of the main and master-data databases as a digest of its rows, in any order.
std::map<QString, QByteArray> tableDigests(TDMTab &dm)
{
    std::map<QString, QByteArray> digests;
    for (FbConnection *db : {&dm.DalmorQuib, &dm.DalmorQuibTransFB}) {
        for (const QString &table : testing::databaseTables(*db)) {
            SharedQuery query(QStringLiteral("QDigest"), *db, {QStringLiteral("select * from ") + table});
            query.open();
            QStringList rows;
            for (int row = 0; row < query.recordCount(); ++row) {
                QStringList values;
                for (const QVariant &value : query.row(row))
                    values << (value.typeId() == QMetaType::QByteArray ? QString::fromLatin1(value.toByteArray().toBase64())
                                                                       : value.toString());
                rows << values.join(QLatin1Char('|'));
            }
            rows.sort();
            digests[table] = QCryptographicHash::hash(rows.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256);
        }
    }
    return digests;
}

// The codes that rows of a table keeping a client's code hold (as the databases themselves have
// them) and that no client has.
QSet<int> codesWithoutClient(TDMTab &dm)
{
    QSet<int> codes;
    for (const testing::ClientCodeColumn &column : testing::clientCodeColumns(dm)) {
        QString sql = QStringLiteral("select distinct %1 from %2 where %1 is not null").arg(column.column, column.table);
        QVariantList values;
        for (auto mark = column.marks.cbegin(); mark != column.marks.cend(); ++mark) {
            sql += QStringLiteral(" and %1 = ?").arg(mark.key());
            values << mark.value();
        }
        Statement select(*column.connection, sql);
        select.exec(values);
        while (select.next()) {
            const int code = select.value(0).toInt();
            if (testing::firstValue(dm.DalmorQuib, QStringLiteral("select count(*) from CLIENTE where CODIGO = ?"), {code}).toInt() == 0)
                codes.insert(code);
        }
    }
    return codes;
}

class ExternalUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(replicaServer.started()) << replicaServer.startError().toStdString();
        QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
        settings.setValue(QStringLiteral("Replica/Porta"), replicaServer.port());
        settings.setValue(QStringLiteral("Replica/Usuario"), LocalFirebirdServer::kUser);
        settings.setValue(QStringLiteral("Replica/Senha"), LocalFirebirdServer::kPassword);
        replicaFolder = QFileInfo(replicaSet.path(Database::MasterData)).absolutePath();
        prepareLocal();
        prepareReplica();
        prepareCentral();
    }

    void TearDown() override
    {
        dm->FDConnectionReplicadoAmazon.close();
        QSettings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib")).remove(QStringLiteral("Replica"));
    }

    void prepareLocal()
    {
        FbConnection &master = dm->DalmorQuibTransFB;
        FbConnection &main = dm->DalmorQuib;
        Statement(master, QStringLiteral("delete from USUARIO")).exec();
        insertInto(master, QStringLiteral("USUARIO"),
                   {{"CODIGO", 1}, {"NOME", "LOCAL"}, {"SENHA", hashLoginPassword(QStringLiteral("GERAL"))},
                    {"PASTAREPLICA", replicaFolder}});
        insertInto(master, QStringLiteral("VENDEDOR"),
                   {{"CODIGO", 3}, {"NOME", "VENDEDOR TRES"}, {"SENHA", hashLoginPassword(QStringLiteral("VEN3"))}});
        insertInto(master, QStringLiteral("VENDEDOR"), {{"CODIGO", 4}, {"NOME", "SEM SENHA"}, {"SENHA", QVariant()}});
        insertInto(master, QStringLiteral("USUSEN"), {{"CODUSU", 5}, {"NOME", "ANTIGO"}});
        insertInto(master, QStringLiteral("REPRES"), {{"CODIGO", 9}, {"NOME", "LOCAL"}});
        insertInto(master, QStringLiteral("LINHA"), {{"CODIGO", 1}, {"DESCRICAO", "LOCAL"}});
        insertInto(master, QStringLiteral("CLASSE"), {{"CODIGO", 1}, {"DESCRICAO", "LOCAL"}});
        // Product 1 comes back from the server, product 2 does not: both have sizes, colours, prices.
        for (int seq : {1, 2}) {
            insertInto(master, QStringLiteral("PRODUTO"),
                       {{"COD_LINHA", 1}, {"COD_CLASSE", 1}, {"SEQ_USUARIO", seq}, {"COD_DA_FABRICA", "LOCAL"}});
            insertInto(master, QStringLiteral("TAMPRO"),
                       {{"CODIGOFORNECEDOR", 1}, {"CODIGOCLASSE", 1}, {"SEQUENCIA", seq}, {"SEQUENCIATAM", 1}});
            insertInto(master, QStringLiteral("CORPRO"),
                       {{"CODIGOFORNECEDOR", 1}, {"CODIGOCLASSE", 1}, {"SEQUENCIA", seq}, {"SEQUENCIACOR", 1}});
            insertInto(master, QStringLiteral("PREPRO"), {{"LINHA", 1}, {"CLASSE", 1}, {"SEQ", seq}, {"REFERENCIA", "R"}});
        }
        for (int code : {1, 2})
            insertInto(main, QStringLiteral("CLIENTE"), {{"CODIGO", code}, {"NOME", "LOCAL"}});
        // The central office's client 3, received from it earlier, holds this computer's orders.
        testing::registerClient(*dm, kOrdersClient, QStringLiteral("CLIENTE 3"));
        // Order 500 lies in the period and goes; order 400 is older and stays.
        for (const auto &[pedido, day] : {std::pair{500, QDate(2024, 3, 10)}, std::pair{400, QDate(2024, 1, 5)}}) {
            insertInto(main, QStringLiteral("CAPPED"), {{"PEDIDO", pedido}, {"DATAPEDIDO", day}, {"CODIGOCLIENTE", kOrdersClient}});
            insertInto(main, QStringLiteral("IMPPED"), {{"PEDIDO", pedido}, {"ITEM", 1}, {"SEQ", 1}, {"COR", "AZUL"}});
            insertInto(main, QStringLiteral("PERMUL"), {{"PEDIDO", pedido}, {"ITEM", 1}, {"SEQ", 1}, {"COR", "AZUL"}});
            insertInto(main, QStringLiteral("PERMULFIN"), {{"PEDIDO", pedido}, {"SEQ", 1}, {"PERCENTUAL", 5.0}});
        }
    }

    void prepareReplica()
    {
        const std::unique_ptr<TDMTab> replica = replicaSet.dataModule();
        Statement(replica->DalmorQuibTransFB, QStringLiteral("delete from USUARIO")).exec();
        insertInto(replica->DalmorQuibTransFB, QStringLiteral("USUARIO"),
                   {{"CODIGO", 7}, {"NOME", "EMPRESA DA CENTRAL"}, {"FIGURA", kPicture}, {"SENHA", "GERAL2"},
                    {"EMAIL", QVariant()}, {"NUMPOR", 8080}, {"MENBOR", "LEMBRETE"}, {"PASTAREPLICA", replicaFolder}});
    }

    void prepareCentral()
    {
        central.addMasterDataTables();
        for (const auto &[code, codven] :
             {std::pair{kOrdersClient, 3}, std::pair{10, 3}, std::pair{11, 3}, std::pair{12, 4}, std::pair{0, 3}})
            central.insert(QStringLiteral("CLIENTE"),
                           completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", code}, {"NOME", QStringLiteral("CLIENTE %1").arg(code)},
                                                                   {"CODVEN", codven}, {"OBSERVACAO", "BOM PAGADOR"},
                                                                   {"DATACADASTRO", QDate(2023, 5, 6)}}));
        for (int code : {1, 2})
            central.insert(QStringLiteral("REPRES"),
                           completeRow(QStringLiteral("REPRES"), {{"CODIGO", code}, {"NOME", QStringLiteral("FABRICA %1").arg(code)},
                                                                  {"OBSERVACAO", "ENTREGA EM 30 DIAS"}}));
        for (int code : {5, 6})
            central.insert(QStringLiteral("LINHA"), completeRow(QStringLiteral("LINHA"), {{"CODIGO", code}, {"DESCRICAO", "VERÃO"}}));
        central.insert(QStringLiteral("CLASSE"), completeRow(QStringLiteral("CLASSE"), {{"CODIGO", 7}, {"DESCRICAO", "CAMISAS"}}));
        for (int seq : {1, 3})
            central.insert(QStringLiteral("PRODUTO"),
                           completeRow(QStringLiteral("PRODUTO"), {{"COD_LINHA", 1}, {"COD_CLASSE", 1}, {"SEQ_USUARIO", seq},
                                                                   {"COD_DA_FABRICA", QStringLiteral("F%1").arg(seq)},
                                                                   {"PRECO_VENDA", 12.3456}}));
        central.insert(QStringLiteral("VENDEDOR"),
                       completeRow(QStringLiteral("VENDEDOR"), {{"CODIGO", 3}, {"NOME", "VENDEDOR TRES"}, {"SENHA", "VEN3"},
                                                                {"COMPLEMENTO", QVariant()}}));
        // Orders of sales person 3 in the period: 101 with two items and both discount tables, 102
        // without items, both of client 10. 103 is another sales person's, of client 12, 90 older
        // than the period. 101 as calculated: each item 4 pieces at 10,00 less the two steps of 10 %
        // of its product and colour, 8,10 a piece and 32,40 a line; 3 % of the 64,80 off the order,
        // 1,94: 62,86, with 17,14 of discount. The others were typed with their total only.
        const auto order = [this](int pedido, int codven, const QDate &day) {
            const bool withItems = pedido == 101;
            central.insert(QStringLiteral("CAPPED"),
                           completeRow(QStringLiteral("CAPPED"), {{"PEDIDO", pedido}, {"CODIGOVENDEDOR", codven},
                                                                  {"CODIGOCLIENTE", codven == 3 ? 10 : 12},
                                                                  {"DATAPEDIDO", day},
                                                                  {"VALORPEDIDO", withItems ? 62.86 : 1234.5678},
                                                                  {"TOTDES", withItems ? 17.14 : 0.0},
                                                                  {"QTDTOTAL", withItems ? 8.0 : 0.0},
                                                                  {"DESMUL", withItems ? "3% " : "."},
                                                                  {"OBSERVACAO", QStringLiteral("OBS %1").arg(pedido)}}));
            central.insert(QStringLiteral("PERMULFIN"),
                           completeRow(QStringLiteral("PERMULFIN"), {{"PEDIDO", pedido}, {"SEQ", 1}, {"PERCENTUAL", 3.0}}));
            // Typed with its total at the central office, and so brought here by a pull.
            if (!withItems) {
                testing::allowOrderTypedByItsTotal(central.folder(), pedido);
                testing::allowOrderTypedByItsTotal(local.folder(), pedido);
            }
        };
        order(101, 3, QDate(2024, 3, 5));
        order(102, 3, QDate(2024, 3, 6));
        order(103, 4, QDate(2024, 3, 6));
        order(90, 3, QDate(2024, 2, 1));
        for (int item : {1, 2}) {
            central.insert(QStringLiteral("IMPPED"),
                           completeRow(QStringLiteral("IMPPED"), {{"PEDIDO", 101}, {"ITEM", item}, {"SEQ", item},
                                                                  {"COR", "VERDE"}, {"PRODUTO", "F1"}, {"T3", 4},
                                                                  {"QTDTOTAL", 4.0}, {"VALORDIGITADO", 10.0},
                                                                  {"PRECOUNITARIO", 8.1}, {"PRECOTOTAL", 32.4},
                                                                  {"DES", "10% 10% "}}));
            central.insert(QStringLiteral("PERMUL"),
                           completeRow(QStringLiteral("PERMUL"), {{"PEDIDO", 101}, {"ITEM", item}, {"SEQ", 1},
                                                                  {"COR", "VERDE"}, {"PRODUTO", "F1"}, {"PERCENTUAL", 10.0}}));
        }
    }

    // The manufacturer of an order of the central office.
    int centralManufacturerOf(int pedido)
    {
        return central.scalar(QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = ?"), {pedido}).toInt();
    }

    // Order 102 of the central office, typed with its total only, with 12 pieces at 10,00 on its
    // items since: 120,00 less the 3 % of its cascade, 3,60, as its calculation stores it.
    void calculateCentral102()
    {
        central.exec(QStringLiteral("update CAPPED set VALORPEDIDO = 116.40, TOTDES = 3.60, QTDTOTAL = 12 where PEDIDO = 102"));
        // No longer typed by its total, here or as a pull would bring it.
        testing::orderGivenItems(central.folder(), 102);
        testing::orderGivenItems(local.folder(), 102);
    }

    // The central office's header of order 101 counts the pieces of the items a test added to it
    // (which hold no value).
    void countCentral101sPieces()
    {
        central.exec(QStringLiteral("update CAPPED set QTDTOTAL = (select sum(QTDTOTAL) from IMPPED where PEDIDO = 101) "
                                    "where PEDIDO = 101"));
    }

    // Local client 2 is the server's client 20 (the same CNPJ, returned); local client 11, MINHA
    // LOJA, is not the server's client 11, which has no CPF of its own.
    QString clientsTheServerKnowsOtherwise()
    {
        const QString cnpj = QStringLiteral("11.222.333/0001-81");
        Statement(dm->DalmorQuib, QStringLiteral("update CLIENTE set CGC = ? where CODIGO = 2")).exec({cnpj});
        insertInto(dm->DalmorQuib, QStringLiteral("CLIENTE"), {{"CODIGO", 11}, {"NOME", "MINHA LOJA"}, {"CGC", kMinhaLojaCpf}});
        central.insert(QStringLiteral("CLIENTE"),
                       completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", 20}, {"NOME", "CLIENTE VINTE"}, {"CODVEN", 3},
                                                               {"CGC", cnpj}, {"DATACADASTRO", QDate(2023, 5, 6)}}));
        return cnpj;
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

    // A run in which the user answers every question with agree.
    QString update(const QString &codVen = QStringLiteral("3"), bool agree = true)
    {
        TServerMethods1Client proxy(connection);
        ExternalUpdate run(*dm, proxy, [this](const QString &caption) { captions << caption; },
                           [this](const QString &text) { notices << text; });
        run.setQuestion([this, agree](const QString &question) {
            questions << question;
            return agree;
        });
        const QString message = run.run(codVen, kStart, kToday);
        counts = run.counts();
        return message;
    }

    QVariant value(FbConnection &db, const QString &sql, const QVariantList &values = {})
    {
        return testing::firstValue(db, sql, values);
    }
    int count(FbConnection &db, const QString &table)
    {
        return value(db, QStringLiteral("select count(*) from ") + table).toInt();
    }
    QStringList requested() const
    {
        QStringList calls;
        for (const QJsonObject &request : central.requests()) {
            QStringList params;
            for (const QJsonValue &param : request.value(QStringLiteral("params")).toArray())
                params << param.toString();
            calls << request.value(QStringLiteral("method")).toString() + QLatin1Char('(') + params.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        return calls;
    }

    const QByteArray kPicture = QByteArray::fromHex("ffd8ffe000104a46494600") + QByteArray(300, '\x7f');
    TestDatabases local;
    std::unique_ptr<TDMTab> dm = local.dataModule();
    TestDatabases replicaSet;
    QString replicaFolder;
    LocalFirebirdServer replicaServer;
    CentralServer central;
    RestConnection connection;
    QStringList captions;
    QStringList notices;
    QStringList questions;
    ExternalUpdateCounts counts;
};

TEST_F(ExternalUpdateTest, ReplacesEveryTableByTheServersRowsAndThePeriodsOrders)
{
    ASSERT_TRUE(start()) << central.startError().toStdString();
    EXPECT_EQ(update(QStringLiteral("03")), closingOf(2, 0, 0, 0));
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
    FbConnection &main = dm->DalmorQuib;
    FbConnection &master = dm->DalmorQuibTransFB;

    // The sales person's clients as typed ("03"), without the one of code 0.
    EXPECT_TRUE(requested().contains(QStringLiteral("ListarClientes(03,)")));
    EXPECT_TRUE(requested().contains(QStringLiteral("LerPedidoPer(03,01/03/2024)")));
    EXPECT_EQ(count(main, QStringLiteral("CLIENTE")), 3);
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = 11")).toString(), QStringLiteral("CLIENTE 11"));
    EXPECT_EQ(value(main, QStringLiteral("select DATACADASTRO from CLIENTE where CODIGO = 11")).toDate(), QDate(2023, 5, 6));
    EXPECT_EQ(value(main, QStringLiteral("select OBSERVACAO from CLIENTE where CODIGO = 11")).toString(), QStringLiteral("BOM PAGADOR"));

    // Master data: the server's rows, the remark of a manufacturer in OBSERVACAO.
    EXPECT_EQ(count(master, QStringLiteral("REPRES")), 2);
    EXPECT_EQ(value(master, QStringLiteral("select OBSERVACAO from REPRES where CODIGO = 2")).toString(),
              QStringLiteral("ENTREGA EM 30 DIAS"));
    EXPECT_EQ(count(master, QStringLiteral("LINHA")), 2);
    EXPECT_EQ(value(master, QStringLiteral("select DESCRICAO from LINHA where CODIGO = 6")).toString(), QStringLiteral("VERÃO"));
    EXPECT_EQ(count(master, QStringLiteral("CLASSE")), 1);
    EXPECT_EQ(count(master, QStringLiteral("PRODUTO")), 2);
    EXPECT_DOUBLE_EQ(value(master, QStringLiteral("select PRECO_VENDA from PRODUTO where SEQ_USUARIO = 3")).toDouble(), 12.3456);
    // Product 1 came back with its sizes, colours and prices; product 2 went with them.
    for (const char *table : {"TAMPRO", "CORPRO"})
        EXPECT_EQ(value(master, QStringLiteral("select list(SEQUENCIA) from %1").arg(QLatin1String(table))).toString(), QStringLiteral("1"));
    EXPECT_EQ(value(master, QStringLiteral("select list(SEQ) from PREPRO")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(captions.contains(QStringLiteral("Inc.Pro F3")));

    // Orders: the local one of the period went, the older one stayed, the server's two came.
    EXPECT_EQ(value(main, QStringLiteral("select list(PEDIDO) from (select PEDIDO from CAPPED order by PEDIDO)")).toString(),
              QStringLiteral("101,102,400"));
    EXPECT_DOUBLE_EQ(value(main, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 101")).toDouble(), 62.86);
    EXPECT_DOUBLE_EQ(value(main, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 102")).toDouble(), 1234.5678);
    EXPECT_EQ(value(main, QStringLiteral("select OBSERVACAO from CAPPED where PEDIDO = 102")).toString(), QStringLiteral("OBS 102"));
    EXPECT_EQ(value(main, QStringLiteral("select count(*) from IMPPED where PEDIDO = 101 and T3 = 4")).toInt(), 2);
    EXPECT_EQ(value(main, QStringLiteral("select count(*) from PERMUL where PEDIDO = 101")).toInt(), 2);
    EXPECT_EQ(value(main, QStringLiteral("select list(PEDIDO) from (select PEDIDO from PERMULFIN order by PEDIDO)")).toString(),
              QStringLiteral("101,102,400"));
    EXPECT_EQ(value(main, QStringLiteral("select count(*) from IMPPED where PEDIDO = 500")).toInt(), 0);
    EXPECT_EQ(value(main, QStringLiteral("select count(*) from PERMUL where PEDIDO = 400")).toInt(), 1);
    EXPECT_TRUE(captions.contains(QStringLiteral("Del. 500")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Inc. 101 It.:2")));
    // An order without items is not asked for its item discounts.
    EXPECT_FALSE(requested().contains(QStringLiteral("LerPerMul(102)")));

    // The user was asked before the local clients and the unsent order of the period went.
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0], unsentOrdersQuestion({500}));
    EXPECT_EQ(questions[1], ExternalUpdate::unsentClientsQuestion({1, 2}));
    // The pulled orders are the central office's, not this computer's to send.
    EXPECT_EQ(value(main, QStringLiteral("select list(PEDIDO) from (select PEDIDO from PEDCEN order by PEDIDO)")).toString(),
              QStringLiteral("101,102"));
    EXPECT_EQ(unsentLocalOrders(main), (QList<int>{400}));
}

// The server's order 101 made 3 pieces at 50,00 with 10 % off the order, 135,00 with 15,00 of
// discount, on a computer with the cascade on the items ("S" at position 15): its unit price
// 45,00. Pulled by this computer, whose position 15 is "0", it is worked out from what was typed by
// this computer's switches: 135,00 / 15,00 stored and read back, its unit price 50,00, and no
// discount in value per unit of 5,00 made up from the sender's price (which took the cascade
// twice: 120,00 / 30,00).
TEST_F(ExternalUpdateTest, AnOrderPulledFromAComputerWithAnotherPosition15IsWorkedOutFromWhatWasTyped)
{
    central.exec(QStringLiteral("delete from IMPPED where PEDIDO = 101 and ITEM = 2"));
    central.exec(QStringLiteral("delete from PERMUL where PEDIDO = 101"));
    central.exec(QStringLiteral("update PERMULFIN set PERCENTUAL = 10 where PEDIDO = 101"));
    central.exec(QStringLiteral("update CAPPED set VALORPEDIDO = 135, TOTDES = 15, QTDTOTAL = 3, DESMUL = '10% ', "
                                "CODIGOFORNECEDOR = 1 where PEDIDO = 101"));
    central.exec(QStringLiteral("update IMPPED set T3 = 3, QTDTOTAL = 3, VALORDIGITADO = 50, PRECOUNITARIO = 45, "
                                "PRECOTOTAL = 135 where PEDIDO = 101"));
    ManufacturerFlags cascadeOnItems(ManufacturerFlags::blank());
    cascadeOnItems.set(15, QLatin1Char('S'));
    central.setManufacturerFlags(1, cascadeOnItems);
    ASSERT_TRUE(start()) << central.startError().toStdString();
    EXPECT_EQ(update(QStringLiteral("03")), closingOf(2, 0, 0, 0));

    FbConnection &main = dm->DalmorQuib;
    EXPECT_DOUBLE_EQ(value(main, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 101")).toDouble(), 135);
    EXPECT_DOUBLE_EQ(value(main, QStringLiteral("select TOTDES from CAPPED where PEDIDO = 101")).toDouble(), 15);
    EXPECT_DOUBLE_EQ(value(main, QStringLiteral("select PRECOUNITARIO from IMPPED where PEDIDO = 101")).toDouble(), 50);
    EXPECT_DOUBLE_EQ(value(main, QStringLiteral("select VALDES from IMPPED where PEDIDO = 101")).toDouble(), 0);
    const OrderFigures shown = readOrderFigures(main, 101, ManufacturerFlags());
    EXPECT_DOUBLE_EQ(shown.total, 135);
    EXPECT_DOUBLE_EQ(shown.discount, 15);
}

// Both local orders took 3 pieces of product 1 from stock when they were calculated. The one of
// the period goes with its stock movement: the products are the server's by then, with the
// server's stock of 40, which nothing is given back to; the older one keeps its movement.
TEST_F(ExternalUpdateTest, AnOrderThePullDeletesTakesItsStockMovementsAlong)
{
    FbConnection &main = dm->DalmorQuib;
    Statement(main, QStringLiteral("update IMPPED set FORNECEDOR = ?, CLASSE = ?, SEQUSUARIO = ?, PRODUTO = ?, QTDTOTAL = ? "
                                   "where PEDIDO in (400, 500)"))
        .exec({1, 1, 1, QStringLiteral("LOCAL"), 3.0});
    Statement(main, QStringLiteral("update CAPPED set QTDTOTAL = ? where PEDIDO in (400, 500)")).exec({3.0});
    {
        OrderWrite write(*dm);
        for (int pedido : {400, 500})
            OrderStock(*dm).BaixaEstoquePedido(pedido);
        write.commit();
    }
    ASSERT_EQ(value(main, QStringLiteral("select list(PEDIDO) from (select PEDIDO from MOVESTS order by PEDIDO)")).toString(),
              QStringLiteral("400,500"));
    central.exec(QStringLiteral("update PRODUTO set ESTOQUE = ? where SEQ_USUARIO = ?"), {40.0, 1});
    ASSERT_TRUE(start()) << central.startError().toStdString();

    EXPECT_EQ(update(QStringLiteral("03")), closingOf(2, 0, 0, 0));
    EXPECT_EQ(value(main, QStringLiteral("select list(PEDIDO) from (select PEDIDO from CAPPED order by PEDIDO)")).toString(),
              QStringLiteral("101,102,400"));
    EXPECT_EQ(value(main, QStringLiteral("select list(PEDIDO) from MOVESTS")).toString(), QStringLiteral("400"));
    EXPECT_DOUBLE_EQ(value(dm->DalmorQuibTransFB, QStringLiteral("select ESTOQUE from PRODUTO where SEQ_USUARIO = 1")).toDouble(), 40);
}

TEST_F(ExternalUpdateTest, WhatThisComputerHasNotSentIsKeptUnlessTheUserAgrees)
{
    FbConnection &main = dm->DalmorQuib;
    // Client 2 is known to the server by its CNPJ under another code; client 1 is not.
    const QString cnpj = QStringLiteral("11.222.333/0001-81");
    Statement(main, QStringLiteral("update CLIENTE set CGC = ? where CODIGO = 2")).exec({cnpj});
    central.insert(QStringLiteral("CLIENTE"),
                   completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", 20}, {"NOME", "CLIENTE VINTE"}, {"CODVEN", 3},
                                                           {"CGC", cnpj}, {"DATACADASTRO", QDate(2023, 5, 6)}}));
    // Order 501 of the period came from the central office before: it goes unasked.
    insertInto(main, QStringLiteral("CAPPED"), {{"PEDIDO", 501}, {"DATAPEDIDO", QDate(2024, 3, 12)}});
    markOrdersFromCentral(main, {501});
    ASSERT_TRUE(start()) << central.startError().toStdString();

    EXPECT_EQ(update(QStringLiteral("3"), false), closingOf(2, 0, 0, 0));
    EXPECT_EQ(questions, (QStringList{unsentOrdersQuestion({500}), ExternalUpdate::unsentClientsQuestion({1})}));
    EXPECT_EQ(value(main, QStringLiteral("select list(CODIGO) from (select CODIGO from CLIENTE order by CODIGO)")).toString(),
              QStringLiteral("1,3,10,11,20"))
        << "client 1 stays; client 2 is the server's client 20";
    EXPECT_EQ(value(main, QStringLiteral("select list(PEDIDO) from (select PEDIDO from CAPPED order by PEDIDO)")).toString(),
              QStringLiteral("101,102,400,500"));
    EXPECT_EQ(value(main, QStringLiteral("select count(*) from IMPPED where PEDIDO = 500")).toInt(), 1) << "kept whole";
    EXPECT_EQ(value(main, QStringLiteral("select count(*) from PERMULFIN where PEDIDO = 500")).toInt(), 1);
    EXPECT_FALSE(captions.contains(QStringLiteral("Del. 500")));
}

// This computer holds its own unsent order 101 (kept), its order 600 that the central office
// received as its 102 (of its client, manufacturer and lines), and its order 601 sent but not at
// the server yet. The
// pull replaces 600 by the server's 102 with its figures, leaves 601 as it is, named, and stores
// the server's 101 under a free number, named: at this pull and the next, nothing of any of them
// is lost.
TEST_F(ExternalUpdateTest, EveryOrderSentStaysWithItsFiguresAndTheServersOrderOfAKeptNumberTakesAFreeOne)
{
    FbConnection &main = dm->DalmorQuib;
    const auto own = [&main, this](int pedido, int bordero, double value, const QDate &day) {
        insertInto(main, QStringLiteral("CAPPED"),
                   {{"PEDIDO", pedido}, {"DATAPEDIDO", day}, {"CODIGOCLIENTE", kOrdersClient}, {"CODIGOVENDEDOR", 3},
                    {"CODIGOFORNECEDOR", centralManufacturerOf(102)}, {"BORDERO", bordero}, {"PEDIDOVENDEDOR", 0},
                    {"VALORPEDIDO", value}});
        testing::allowOrderTypedByItsTotal(local.folder(), pedido);
    };
    own(101, 0, 77.0, QDate(2024, 3, 20));
    own(600, 2, 1234.5678, QDate(2024, 3, 6));
    own(601, 2, 55.0, QDate(2024, 3, 20));
    central.exec(QStringLiteral("update CAPPED set PEDIDOVENDEDOR = 600, CODIGOCLIENTE = ? where PEDIDO = 102"), {kOrdersClient});
    testing::allowOrderTypedByItsTotal(local.folder(), 602);
    ASSERT_TRUE(start()) << central.startError().toStdString();
    const QString placed = QStringLiteral("PEDIDO 101 DA CENTRAL GRAVADO NESTE COMPUTADOR COMO PEDIDO 602: O NÚMERO 101 É DO "
                                          "PEDIDO 101 DESTE COMPUTADOR, AINDA NÃO ENVIADO PARA A CENTRAL\n"
                                          "PEDIDO 601 DESTE COMPUTADOR, ENVIADO PARA A CENTRAL, FICA COMO ESTÁ: A ATUALIZAÇÃO "
                                          "AINDA NÃO O TRAZ DE VOLTA");
    for (const char *round : {"first pull", "next pull"}) {
        SCOPED_TRACE(round);
        questions.clear();
        EXPECT_EQ(update(QStringLiteral("3"), false), closingOf(2, 0, 0, 0) + QLatin1Char('\n') + placed)
            << notices.join('|').toStdString() << questions.join('|').toStdString();
        EXPECT_EQ(questions.value(0), unsentOrdersQuestion({101, 500}));
        EXPECT_EQ(value(main, QStringLiteral("select list(PEDIDO) from (select PEDIDO from CAPPED order by PEDIDO)")).toString(),
                  QStringLiteral("101,102,400,500,601,602"));
        EXPECT_EQ(value(main, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 101")).toDouble(), 77.0);
        EXPECT_EQ(value(main, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 601")).toDouble(), 55.0);
        EXPECT_EQ(value(main, QStringLiteral("select PEDIDOVENDEDOR from CAPPED where PEDIDO = 102")).toInt(), 600);
        EXPECT_EQ(value(main, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 102")).toDouble(), 1234.5678)
            << "the server's 102, this computer's 600 as the central office took it";
        EXPECT_EQ(value(main, QStringLiteral("select cast(VALORPEDIDO * 100 as integer) from CAPPED where PEDIDO = 602")).toInt(),
                  6286)
            << "the server's 101";
        EXPECT_EQ(value(main, QStringLiteral("select count(*) from IMPPED where PEDIDO = 602")).toInt(), 2);
        EXPECT_EQ(value(main, QStringLiteral("select NUMEROCENTRAL from PEDCENNUM where PEDIDO = 602")).toInt(), 101);
    }
}

// A phone order the central office stored carries the server's number as its sender's number: one
// that coincides with this computer's order 601, sent and not received yet, of the same sales
// person, client, manufacturer and day, is another order (its lines are not 601's). The pull
// leaves 601 as sent and brings the phone order beside it, at every pull.
TEST_F(ExternalUpdateTest, APhoneOrderOfTheNumberAndDayOfASentOrderComesBesideIt)
{
    FbConnection &main = dm->DalmorQuib;
    const QDate day(2024, 3, 20);
    insertInto(main, QStringLiteral("CAPPED"),
               {{"PEDIDO", 601}, {"DATAPEDIDO", day}, {"CODIGOCLIENTE", kOrdersClient}, {"CODIGOVENDEDOR", 3},
                {"CODIGOFORNECEDOR", centralManufacturerOf(101)}, {"BORDERO", 2}, {"PEDIDOVENDEDOR", 0}, {"VALORPEDIDO", 55.0}});
    testing::allowOrderTypedByItsTotal(local.folder(), 601);
    central.exec(QStringLiteral("update CAPPED set PEDIDOVENDEDOR = 601, CODIGOCLIENTE = ?, DATAPEDIDO = ?, "
                                "DATAENTREGA = 'IMEDIATO', PEDIDOREP = '0' where PEDIDO = 101"),
                 {kOrdersClient, day});
    ASSERT_TRUE(start()) << central.startError().toStdString();
    const QString kept = QStringLiteral("PEDIDO 601 DESTE COMPUTADOR, ENVIADO PARA A CENTRAL, FICA COMO ESTÁ: A ATUALIZAÇÃO "
                                        "AINDA NÃO O TRAZ DE VOLTA");
    for (const char *round : {"first pull", "next pull"}) {
        SCOPED_TRACE(round);
        const QString closing = update(QStringLiteral("3"), false);
        EXPECT_TRUE(closing.contains(kept)) << closing.toStdString();
        EXPECT_EQ(value(main, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 601")).toDouble(), 55.0)
            << "601 as this computer sent it";
        EXPECT_EQ(value(main, QStringLiteral("select BORDERO from CAPPED where PEDIDO = 601")).toInt(), 2);
        EXPECT_EQ(value(main, QStringLiteral("select count(*) from IMPPED where PEDIDO = 601")).toInt(), 0);
        EXPECT_EQ(value(main, QStringLiteral("select count(*) from CAPPED where PEDIDOVENDEDOR = 601")).toInt(), 1)
            << "the phone order beside it";
        EXPECT_EQ(value(main, QStringLiteral("select count(*) from IMPPED i join CAPPED c on c.PEDIDO = i.PEDIDO "
                                             "where c.PEDIDOVENDEDOR = 601")).toInt(),
                  2);
    }
}

// This computer's orders 101 and 102, both sent, became the central office's 102 and 101 (each of
// its client, manufacturer and lines there: 101 without items, 102 of two lines of F1 in VERDE):
// each server order replaces the copy that holds the other's number, both at once.
TEST_F(ExternalUpdateTest, OrdersWhoseNumbersTheCentralOfficeSwappedComeBackEachAsItsOwn)
{
    FbConnection &main = dm->DalmorQuib;
    for (const auto &[pedido, day] : {std::pair{101, QDate(2024, 3, 6)}, std::pair{102, QDate(2024, 3, 5)}})
        insertInto(main, QStringLiteral("CAPPED"),
                   {{"PEDIDO", pedido}, {"DATAPEDIDO", day}, {"CODIGOCLIENTE", kOrdersClient},
                    {"CODIGOFORNECEDOR", centralManufacturerOf(203 - pedido)}, {"CODIGOVENDEDOR", 3}, {"BORDERO", 2},
                    {"PEDIDOVENDEDOR", 0}});
    for (int item : {1, 2})
        insertInto(main, QStringLiteral("IMPPED"),
                   {{"PEDIDO", 102}, {"ITEM", item}, {"SEQ", item}, {"COR", "VERDE"}, {"PRODUTO", "F1"}});
    central.exec(QStringLiteral("update CAPPED set PEDIDOVENDEDOR = 203 - PEDIDO, CODIGOCLIENTE = ? where PEDIDO in (101, 102)"),
                 {kOrdersClient});
    ASSERT_TRUE(start()) << central.startError().toStdString();

    EXPECT_EQ(update(QStringLiteral("3"), false), closingOf(2, 0, 0, 0));
    EXPECT_EQ(value(main, QStringLiteral("select list(PEDIDO || ':' || PEDIDOVENDEDOR) from (select PEDIDO, PEDIDOVENDEDOR "
                                         "from CAPPED where PEDIDO in (101, 102) order by PEDIDO)"))
                  .toString(),
              QStringLiteral("101:102,102:101"));
    EXPECT_EQ(value(main, QStringLiteral("select count(*) from IMPPED where PEDIDO = 101")).toInt(), 2);
}

TEST_F(ExternalUpdateTest, UnsentOrdersStayOnTheirOwnClientsPersonOrTheRunStopsBeforeAnyChange)
{
    FbConnection &main = dm->DalmorQuib;
    // Client 2 is the server's client 20; code 11 is another person's on the server; client 1 the
    // server does not have. Each has an unsent order older than the period.
    const QString cnpj = clientsTheServerKnowsOtherwise();
    Statement(main, QStringLiteral("update CAPPED set CODIGOCLIENTE = 1 where PEDIDO = 400")).exec();
    for (const auto &[pedido, client] : {std::pair{450, 2}, std::pair{460, 11}})
        insertInto(main, QStringLiteral("CAPPED"), {{"PEDIDO", pedido}, {"DATAPEDIDO", QDate(2024, 1, 9)}, {"CODIGOCLIENTE", client}});
    // What else this computer keeps of the two by their codes, in both databases: the pull
    // brings none of it, so it moves with them.
    FbConnection &masterData = dm->DalmorQuibTransFB;
    insertInto(masterData, QStringLiteral("SEGCLI"), {{"CODCLI", 11}, {"CODSEG", 4}});
    insertInto(masterData, QStringLiteral("SUBTRIEMPCLI"), {{"CODREP", 7}, {"CODCLI", 2}, {"PER", 3.5}});
    insertInto(main, QStringLiteral("VENREPCLI"), {{"CODVEN", 3}, {"CODREP", 7}, {"CODCLI", 11}, {"PERCOM", 4.5}});
    insertInto(main, QStringLiteral("CLIOBS"), {{"CODIGO", 2}, {"CODREP", 0}});
    const auto clientsOf = [this](FbConnection &db, const char *table, const char *column) {
        return value(db, QStringLiteral("select list(%2) from %1").arg(QLatin1String(table), QLatin1String(column))).toString();
    };
    ASSERT_TRUE(start()) << central.startError().toStdString();
    const std::vector<ClientMove> moves{{2, QStringLiteral("LOCAL"), {450}, ClientMove::Kind::ToSamePerson, 20},
                                        {11, QStringLiteral("MINHA LOJA"), {460}, ClientMove::Kind::ToFreeCode, 21, false,
                                         QStringLiteral("CLIENTE 11")}};

    const std::map<QString, QByteArray> before = tableDigests(*dm);
    EXPECT_EQ(update(QStringLiteral("3"), false), clientMovesDeclinedMessage());
    EXPECT_EQ(questions, (QStringList{unsentOrdersQuestion({500}), clientMovesQuestion(moves)}))
        << "client 1 is kept unasked: its order would point to no client";
    EXPECT_EQ(tableDigests(*dm), before);

    questions.clear();
    const QString closing = update(QStringLiteral("3"), true);
    const QString keptOne = QStringLiteral("CLIENTE 1 - LOCAL: PEDIDO(S) 400");
    EXPECT_EQ(closing, closingOf(2, 0, 0, 0, {}, {keptOne}) + QLatin1Char('\n')
                           + clientMovesNotes(moves).join(QLatin1Char('\n')));
    EXPECT_EQ(questions, (QStringList{unsentOrdersQuestion({500}), clientMovesQuestion(moves)}));
    EXPECT_EQ(value(main, QStringLiteral("select list(CODIGO) from (select CODIGO from CLIENTE order by CODIGO)")).toString(),
              QStringLiteral("1,3,10,11,20,21"));
    Statement orders(main, QStringLiteral("select o.PEDIDO, c.CODIGO, c.NOME, c.CGC from CAPPED o join CLIENTE c "
                                          "on c.CODIGO = o.CODIGOCLIENTE where o.PEDIDO in (400, 450, 460) order by 1"));
    orders.exec();
    QStringList held;
    while (orders.next())
        held << QStringLiteral("%1 %2 %3 %4").arg(orders.value(0).toInt()).arg(orders.value(1).toInt())
                    .arg(orders.value(2).toString(), orders.value(3).toString());
    EXPECT_EQ(held, (QStringList{QStringLiteral("400 1 LOCAL ."), QStringLiteral("450 20 CLIENTE VINTE ") + cnpj,
                                 QStringLiteral("460 21 MINHA LOJA ") + kMinhaLojaCpf}));
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = 11")).toString(), QStringLiteral("CLIENTE 11"));
    EXPECT_EQ(clientsOf(masterData, "SEGCLI", "CODCLI"), QStringLiteral("21"));
    EXPECT_EQ(clientsOf(masterData, "SUBTRIEMPCLI", "CODCLI"), QStringLiteral("20"));
    EXPECT_EQ(clientsOf(main, "VENREPCLI", "CODCLI"), QStringLiteral("21"));
    EXPECT_EQ(clientsOf(main, "CLIOBS", "CODIGO"), QStringLiteral("20"));

    // The pulled orders lose their mark (a backup of before the marks restored) and look unsent:
    // the server sends them with the same rows, so they are its own and nothing is asked.
    Statement(main, QStringLiteral("delete from PEDCEN")).exec();
    Statement(main, QStringLiteral("update CAPPED set PEDIDOVENDEDOR = 0, BORDERO = 0 where PEDIDO in (101, 102)")).exec();
    ASSERT_EQ(unsentLocalOrders(main), (QList<int>{101, 102, 400, 450, 460}));
    questions.clear();
    EXPECT_EQ(update(QStringLiteral("3"), false),
              closingOf(2, 0, 0, 0, {}, {keptOne, QStringLiteral("CLIENTE 21 - MINHA LOJA: PEDIDO(S) 460; REGISTROS EM VENREPCLI, SEGCLI")}))
        << "MINHA LOJA, which the server does not have, stays with what it holds";
    EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
    EXPECT_EQ(value(main, QStringLiteral("select list(PEDIDO) from (select PEDIDO from PEDCEN order by PEDIDO)")).toString(),
              QStringLiteral("101,102"));
}

// A client whose orders were all sent moves whole too, with its row in every table that keeps a
// client's code (as the databases themselves have them, not as the moves list them), in both
// databases: the pull brings none of those rows. Client 2 goes to the server's client 20 of its
// CNPJ; MINHA LOJA, whose code 11 the server gives to another person, to the code after every
// code held, past the order a client deleted at code 21 left (with what was posted on it), which
// stays as it is.
TEST_F(ExternalUpdateTest, AClientWithOnlySentOrdersTakesEveryRowKeptUnderItsCodeInBothDatabases)
{
    FbConnection &main = dm->DalmorQuib;
    clientsTheServerKnowsOtherwise();
    testing::addClientCodeRows(*dm, 2, 450, QDate(2023, 6, 1));
    testing::addClientCodeRows(*dm, 11, 460, QDate(2023, 7, 3));
    insertInto(main, QStringLiteral("CLIENTE"), {{"CODIGO", 21}, {"NOME", "LOJA EXCLUÍDA"}});
    testing::addClientCodeRows(*dm, 21, 470, QDate(2023, 8, 1));
    ASSERT_TRUE(ClientRecord(*dm).remove(21));
    testing::allowOrdersKeptByClientDeletion(local.folder(), 21);
    ASSERT_EQ(unsentLocalOrders(main), (QList<int>{400, 500})) << "the fixture's own; the clients' orders were sent";
    const std::vector<Database> databases{Database::Main, Database::MasterData};
    std::map<Database, std::map<int, QMap<QString, QStringList>>> before;
    for (const Database database : databases) {
        for (int code : {2, 11, 21})
            before[database][code] = testing::clientCodeRows(*dm, database, code);
        for (int code : {2, 11})
            EXPECT_FALSE(before[database][code].isEmpty());
    }
    ASSERT_TRUE(before[Database::Main][21].contains(QStringLiteral("CAPPED")));
    ASSERT_TRUE(start()) << central.startError().toStdString();

    const std::vector<ClientMove> moves{{2, QStringLiteral("LOCAL"), {450}, ClientMove::Kind::ToSamePerson, 20},
                                        {11, QStringLiteral("MINHA LOJA"), {460}, ClientMove::Kind::ToFreeCode, 22, false,
                                         QStringLiteral("CLIENTE 11")}};
    EXPECT_EQ(update(), closingOf(2, 0, 0, 0) + QLatin1Char('\n')
                            + clientMovesNotes(moves).join(QLatin1Char('\n')));
    EXPECT_TRUE(questions.contains(clientMovesQuestion(moves))) << questions.join(QLatin1Char('\n')).toStdString();
    const QMap<QString, QStringList> none;
    for (const Database database : databases) {
        SCOPED_TRACE(database == Database::Main ? "main" : "master data");
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 20), before[database][2]);
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 22), before[database][11]);
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 2), none);
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 11), none) << "nothing of MINHA LOJA is the other person's";
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 21), before[database][21]) << "no client's rows stay apart";
    }
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = 22")).toString(), QStringLiteral("MINHA LOJA"));

    // The same pull again, Yes to every question: MINHA LOJA, which the server does not have, is
    // no client to delete. It stays, unasked, with everything it holds, and is named with it.
    questions.clear();
    update();
    EXPECT_TRUE(questions.isEmpty()) << questions.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(counts.clientsKept.size(), 1);
    EXPECT_TRUE(counts.clientsKept.front().startsWith(QStringLiteral("CLIENTE 22 - MINHA LOJA: PEDIDO(S) 460; REGISTROS EM ")))
        << counts.clientsKept.front().toStdString();
    for (const Database database : databases)
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 22), before[database][11]);
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = 22")).toString(), QStringLiteral("MINHA LOJA"));
    EXPECT_EQ(codesWithoutClient(*dm), (QSet<int>{21})) << "only the order a deletion kept";
}

// A client the server does not have, whose only order was sent long ago, holds its history here:
// it stays, unasked, with all of it. When the server later gives its code to another person, it
// moves whole to a free code: none of its rows ever joins that person, none is left without a
// client.
TEST_F(ExternalUpdateTest, AClientTheServerLacksKeepsItsHistoryAndTakesItAlongWhenItsCodeGoesToAnotherPerson)
{
    FbConnection &main = dm->DalmorQuib;
    insertInto(main, QStringLiteral("CLIENTE"), {{"CODIGO", 30}, {"NOME", "LOJA TRINTA"}, {"CGC", kMinhaLojaCpf}});
    testing::addClientCodeRows(*dm, 30, 470, QDate(2023, 8, 1));
    const std::vector<Database> databases{Database::Main, Database::MasterData};
    std::map<Database, QMap<QString, QStringList>> before;
    for (const Database database : databases)
        before[database] = testing::clientCodeRows(*dm, database, 30);
    ASSERT_TRUE(start()) << central.startError().toStdString();

    update();
    EXPECT_EQ(questions, (QStringList{unsentOrdersQuestion({500}), ExternalUpdate::unsentClientsQuestion({1, 2})}))
        << "LOJA TRINTA is not among the clients asked about";
    ASSERT_EQ(counts.clientsKept.size(), 1);
    EXPECT_TRUE(counts.clientsKept.front().startsWith(QStringLiteral("CLIENTE 30 - LOJA TRINTA: PEDIDO(S) 470; REGISTROS EM ")))
        << counts.clientsKept.front().toStdString();
    for (const Database database : databases)
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 30), before[database]);

    central.stop();
    central.insert(QStringLiteral("CLIENTE"), completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", 30}, {"NOME", "OUTRA PESSOA"},
                                                                                      {"CODVEN", 3}}));
    ASSERT_TRUE(start()) << central.startError().toStdString();
    questions.clear();
    const std::vector<ClientMove> moves{
        {30, QStringLiteral("LOJA TRINTA"), {470}, ClientMove::Kind::ToFreeCode, 31, false, QStringLiteral("OUTRA PESSOA")}};
    EXPECT_EQ(update(), closingOf(2, 0, 0, 0) + QLatin1Char('\n') + clientMovesNotes(moves).join(QLatin1Char('\n')));
    EXPECT_EQ(questions, QStringList{clientMovesQuestion(moves)});
    for (const Database database : databases) {
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 31), before[database]);
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 30), (QMap<QString, QStringList>()))
            << "nothing of LOJA TRINTA is the other person's";
    }
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = 30")).toString(), QStringLiteral("OUTRA PESSOA"));
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = 31")).toString(), QStringLiteral("LOJA TRINTA"));
    EXPECT_EQ(codesWithoutClient(*dm), QSet<int>());
}

// A client without a CPF or CNPJ typed here in the client window is this computer's own: when the
// central office registers another person under its code, it is not taken for her (the same code
// without numbers tells nothing of a client the central office did not send): it moves whole to a
// free code, the question naming both persons, and nothing of it joins her.
TEST_F(ExternalUpdateTest, AClientOfThisComputerWithoutATaxNumberIsNeverTakenForTheCentralOfficesClientOfItsCode)
{
    FbConnection &main = dm->DalmorQuib;
    const int typed = ClientRecord(*dm).insert({{QStringLiteral("NOME"), QStringLiteral("BAZAR DA ESQUINA")},
                                                {QStringLiteral("CGC"), QStringLiteral("00.000.000/0000-00")}});
    testing::addClientCodeRows(*dm, typed, 460, QDate(2023, 7, 3));
    const std::vector<Database> databases{Database::Main, Database::MasterData};
    std::map<Database, QMap<QString, QStringList>> before;
    for (const Database database : databases)
        before[database] = testing::clientCodeRows(*dm, database, typed);
    ASSERT_TRUE(start()) << central.startError().toStdString();

    update();
    EXPECT_EQ(questions, (QStringList{unsentOrdersQuestion({500}), ExternalUpdate::unsentClientsQuestion({1, 2})}));
    EXPECT_EQ(counts.clientsKept.size(), 1) << counts.clientsKept.join(QLatin1Char('\n')).toStdString();

    central.stop();
    central.insert(QStringLiteral("CLIENTE"),
                   completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", typed}, {"NOME", "OUTRA PESSOA"}, {"CODVEN", 3}}));
    ASSERT_TRUE(start()) << central.startError().toStdString();
    questions.clear();
    const int freeCode = 12; // after every code held here and the server's, 11 the highest
    const std::vector<ClientMove> moves{
        {typed, QStringLiteral("BAZAR DA ESQUINA"), {460}, ClientMove::Kind::ToFreeCode, freeCode, false, QStringLiteral("OUTRA PESSOA")}};
    EXPECT_EQ(update(), closingOf(2, 0, 0, 0) + QLatin1Char('\n') + clientMovesNotes(moves).join(QLatin1Char('\n')));
    EXPECT_EQ(questions, QStringList{clientMovesQuestion(moves)});
    EXPECT_TRUE(questions.value(0).contains(
        QStringLiteral("CLIENTE %1 - BAZAR DA ESQUINA PASSA COM O(S) PEDIDO(S) 460 AO CÓDIGO %2: NA CENTRAL O CÓDIGO %1 É DE "
                       "OUTRO CLIENTE, OUTRA PESSOA")
            .arg(typed)
            .arg(freeCode)));
    for (const Database database : databases) {
        EXPECT_EQ(testing::clientCodeRows(*dm, database, freeCode), before[database]);
        EXPECT_EQ(testing::clientCodeRows(*dm, database, typed), (QMap<QString, QStringList>()))
            << "nothing of it joins the other person";
    }
    EXPECT_EQ(value(main, QStringLiteral("select list(NOME, '|') from (select NOME from CLIENTE where CODIGO in (?, ?) "
                                         "order by CODIGO)"),
                    {typed, freeCode})
                  .toString(),
              QStringLiteral("OUTRA PESSOA|BAZAR DA ESQUINA"));
    EXPECT_EQ(codesWithoutClient(*dm), QSet<int>());
}

// The central office lends its client 12, without a CPF or CNPJ, to another sales person and gives
// it back: the pull in between does not list it and keeps it for its history here, still the
// central office's client; the next pull brings it back as itself. One client 12, its history with
// it, no question and nothing moved to another code.
TEST_F(ExternalUpdateTest, AClientLentToAnotherSalesPersonAndGivenBackStaysOneClientWithItsHistory)
{
    FbConnection &main = dm->DalmorQuib;
    constexpr int kLent = 12;
    testing::registerClient(*dm, kLent, QStringLiteral("CLIENTE 12"));
    testing::addClientCodeRows(*dm, kLent, 470, QDate(2023, 8, 1));
    const std::vector<Database> databases{Database::Main, Database::MasterData};
    std::map<Database, QMap<QString, QStringList>> before;
    for (const Database database : databases)
        before[database] = testing::clientCodeRows(*dm, database, kLent);
    ASSERT_TRUE(start()) << central.startError().toStdString();

    update(); // the central office's client 12 is sales person 4's now
    EXPECT_EQ(questions, (QStringList{unsentOrdersQuestion({500}), ExternalUpdate::unsentClientsQuestion({1, 2})}));
    ASSERT_EQ(counts.clientsKept.size(), 1);
    EXPECT_TRUE(counts.clientsKept.front().startsWith(QStringLiteral("CLIENTE 12 - CLIENTE 12: PEDIDO(S) 470; ")))
        << counts.clientsKept.front().toStdString();

    central.stop();
    central.exec(QStringLiteral("update CLIENTE set CODVEN = 3 where CODIGO = ?"), {kLent});
    ASSERT_TRUE(start()) << central.startError().toStdString();
    questions.clear();
    EXPECT_EQ(update(), closingOf(2, 0, 0, 0));
    EXPECT_EQ(questions, QStringList()) << "nothing moves";
    EXPECT_EQ(value(main, QStringLiteral("select list(CODIGO) from CLIENTE where NOME = 'CLIENTE 12'")).toString(),
              QStringLiteral("12"));
    for (const Database database : databases)
        EXPECT_EQ(testing::clientCodeRows(*dm, database, kLent), before[database]);
    EXPECT_EQ(count(main, QStringLiteral("CLILOC")), 0) << "none of them was made here";
    EXPECT_EQ(count(main, QStringLiteral("CLIAUSCEN")), 0) << "back at the server, its mark of a client kept went";
    EXPECT_EQ(codesWithoutClient(*dm), QSet<int>());
}

// A client made here before clients were marked, without a CPF or CNPJ and so unmarked (as every
// client of an older database is), that the server lacks: a pull keeps it for its history. The
// central office then registers another person, without a number either, under its code: the next
// pull does not take the client for her, the server having lacked the code while the client was
// here; it moves the client whole to a free code, once asked, naming both, and nothing of its
// history joins the other person. A rename at the central office of a client it always listed
// stays the same client (AClientWithoutATaxNumberRenamedAtTheCentralOfficeStaysTheSameClient).
TEST_F(ExternalUpdateTest, AnUnmarkedClientWithoutANumberKeptByAPullIsNeverTakenForAnotherPersonAtItsCode)
{
    FbConnection &main = dm->DalmorQuib;
    insertInto(main, QStringLiteral("CLIENTE"), {{"CODIGO", 30}, {"NOME", "CLIENTE SUMIDO"}});
    testing::addClientCodeRows(*dm, 30, 470, QDate(2023, 8, 1));
    ASSERT_EQ(count(main, QStringLiteral("CLILOC")), 0);
    const std::vector<Database> databases{Database::Main, Database::MasterData};
    std::map<Database, QMap<QString, QStringList>> before;
    for (const Database database : databases)
        before[database] = testing::clientCodeRows(*dm, database, 30);
    ASSERT_TRUE(start()) << central.startError().toStdString();

    update();
    ASSERT_EQ(counts.clientsKept.size(), 1);
    EXPECT_TRUE(counts.clientsKept.front().startsWith(QStringLiteral("CLIENTE 30 - CLIENTE SUMIDO: PEDIDO(S) 470; ")))
        << counts.clientsKept.front().toStdString();
    for (const Database database : databases)
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 30), before[database]);

    central.stop();
    central.insert(QStringLiteral("CLIENTE"),
                   completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", 30}, {"NOME", "OUTRA PESSOA TRINTA"}, {"CODVEN", 3}}));
    ASSERT_TRUE(start()) << central.startError().toStdString();
    questions.clear();
    const std::vector<ClientMove> moves{{30, QStringLiteral("CLIENTE SUMIDO"), {470}, ClientMove::Kind::ToFreeCode, 31,
                                         false, QStringLiteral("OUTRA PESSOA TRINTA")}};
    EXPECT_EQ(update(), closingOf(2, 0, 0, 0) + QLatin1Char('\n') + clientMovesNotes(moves).join(QLatin1Char('\n')));
    EXPECT_EQ(questions, QStringList{clientMovesQuestion(moves)});
    for (const Database database : databases) {
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 31), before[database]);
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 30), (QMap<QString, QStringList>()))
            << "nothing of CLIENTE SUMIDO is the other person's";
    }
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = 30")).toString(),
              QStringLiteral("OUTRA PESSOA TRINTA"));
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = 31")).toString(), QStringLiteral("CLIENTE SUMIDO"));
    EXPECT_EQ(codesWithoutClient(*dm), QSet<int>());

    // The next pull asks nothing and moves nothing more: the client stays this computer's own.
    questions.clear();
    update();
    EXPECT_EQ(questions, QStringList());
    for (const Database database : databases)
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 31), before[database]);
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = 30")).toString(),
              QStringLiteral("OUTRA PESSOA TRINTA"));
}

// A client the server lacks that holds nothing but a remark or a segment holds its history all
// the same: it stays, unasked, named with what it holds, and so do those rows.
TEST_F(ExternalUpdateTest, AClientHoldingOnlyARemarkOrASegmentIsKeptUnaskedWithIt)
{
    FbConnection &main = dm->DalmorQuib;
    insertInto(main, QStringLiteral("CLIENTE"), {{"CODIGO", 40}, {"NOME", "LOJA DA OBSERVAÇÃO"}});
    insertInto(main, QStringLiteral("CLIOBS"), {{"CODIGO", 40}, {"CODREP", 0}, {"OBSERVACAO", "SÓ ENTREGA À TARDE"}});
    insertInto(main, QStringLiteral("CLIENTE"), {{"CODIGO", 41}, {"NOME", "LOJA DO SEGMENTO"}});
    insertInto(dm->DalmorQuibTransFB, QStringLiteral("SEGCLI"), {{"CODCLI", 41}, {"CODSEG", 2}, {"DESCRICAO", "CALÇADOS"}});
    const std::map<QString, QByteArray> before = tableDigests(*dm);
    ASSERT_TRUE(start()) << central.startError().toStdString();

    update();

    EXPECT_EQ(questions, (QStringList{unsentOrdersQuestion({500}), ExternalUpdate::unsentClientsQuestion({1, 2})}))
        << "neither is among the clients asked about";
    EXPECT_EQ(counts.clientsKept, (QStringList{QStringLiteral("CLIENTE 40 - LOJA DA OBSERVAÇÃO: REGISTROS EM CLIOBS"),
                                               QStringLiteral("CLIENTE 41 - LOJA DO SEGMENTO: REGISTROS EM SEGCLI")}));
    const std::map<QString, QByteArray> after = tableDigests(*dm);
    for (const char *table : {"CLIOBS", "SEGCLI"})
        EXPECT_EQ(after.at(QLatin1String(table)), before.at(QLatin1String(table))) << table;
    EXPECT_EQ(value(main, QStringLiteral("select list(CODIGO) from (select CODIGO from CLIENTE where CODIGO >= 40 order by 1)"))
                  .toString(),
              QStringLiteral("40,41"));
    EXPECT_EQ(codesWithoutClient(*dm), QSet<int>());
}

// Rows no client holds any more (left under its code by a deletion of an older version) go to a
// free code before the server's client of that code, another person, arrives: none of them
// joins that person, and they get a registration there, named in the closing list. A client made
// next, by the client window, the phone reception or a package, takes a code past them all and
// finds nothing of anyone under it.
TEST_F(ExternalUpdateTest, RowsNoClientHoldsUnderACodeTheServerBringsMoveToAFreeCodeFirst)
{
    testing::addClientCodeRows(*dm, 11, 480, QDate(2023, 9, 1));
    const std::vector<Database> databases{Database::Main, Database::MasterData};
    std::map<Database, QMap<QString, QStringList>> before;
    for (const Database database : databases)
        before[database] = testing::clientCodeRows(*dm, database, 11);
    central.addPhoneClient(QStringLiteral("45.678.901/0001-75"), QStringLiteral("LOJA DO CELULAR"));
    ASSERT_TRUE(start()) << central.startError().toStdString();

    const std::vector<ClientMove> moves{
        {11, QStringLiteral("(SEM CADASTRO)"), {480}, ClientMove::Kind::ToFreeCode, 12, true, QStringLiteral("CLIENTE 11")}};
    EXPECT_EQ(update(), closingOf(2, 0, 0, 0) + QLatin1Char('\n')
                            + QStringLiteral("REGISTROS SEM CLIENTE DO CÓDIGO 11 PASSAM COM O(S) PEDIDO(S) 480 AO CÓDIGO 12, "
                                             "CADASTRADO COMO (SEM CADASTRO): NA CENTRAL O CÓDIGO 11 É DE OUTRO CLIENTE, "
                                             "CLIENTE 11"));
    EXPECT_TRUE(questions.contains(clientMovesQuestion(moves))) << questions.join(QLatin1Char('\n')).toStdString();
    for (const Database database : databases) {
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 12), before[database]);
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 11), (QMap<QString, QStringList>()));
    }
    EXPECT_EQ(value(dm->DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = 11")).toString(), QStringLiteral("CLIENTE 11"));
    EXPECT_EQ(value(dm->DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = 12")).toString(),
              QStringLiteral("(SEM CADASTRO)"));
    EXPECT_EQ(codesWithoutClient(*dm), QSet<int>()) << "the moved rows have their registration";

    // A client typed in the client window.
    const int typed = ClientRecord(*dm).insert({{QStringLiteral("NOME"), QStringLiteral("CONFECÇÕES ÁGUA BOA LTDA")},
                                                {QStringLiteral("CGC"), QStringLiteral("11.444.777/0001-61")}});
    // A client captured on a phone.
    TDMServidor servidor;
    {
        TServerMethods1Client proxy(connection);
        ServerReception reception(*dm, servidor, proxy, [this](const QString &text) { notices << text; });
        reception.RecebePedidosServidor();
        EXPECT_EQ(reception.counts().clientsStored, 1);
    }
    const int phone = value(dm->DalmorQuib, QStringLiteral("select CODIGO from CLIENTE where NOME = 'LOJA DO CELULAR'")).toInt();
    // The new client of a received package, as the package import stores it in its transaction.
    int packaged = 0;
    {
        FbTransaction transaction(dm->DalmorQuib);
        QVariantMap row = ClientRecord::withoutNulls({{QStringLiteral("NOME"), QStringLiteral("LOJA DO PACOTE")},
                                                      {QStringLiteral("CGC"), QStringLiteral("22.333.444/0001-81")}});
        row.remove(QStringLiteral("CODIGO"));
        packaged = ReceivedClient(*dm).insert(row);
        transaction.commit();
    }
    EXPECT_EQ((QList<int>{typed, phone, packaged}), (QList<int>{13, 14, 15})) << "after the registration made at 12";
    for (const int code : {typed, phone, packaged}) {
        for (const Database database : databases)
            EXPECT_EQ(testing::clientCodeRows(*dm, database, code), (QMap<QString, QStringList>())) << code;
    }
    for (const Database database : databases)
        EXPECT_EQ(testing::clientCodeRows(*dm, database, 12), before[database]) << "the moved rows stay where they went";
}

// The central office registered a client at the largest code a client's code takes, and a pull
// brought it: no road makes a code after it. The client window and a package's new client are
// refused in plain words with nothing written; a pull that would move a client typed here to a
// free code (the central office gave its code to another person) stops before anything changes,
// saying why.
TEST_F(ExternalUpdateTest, NoRoadMakesAClientCodePastTheLargest)
{
    FbConnection &main = dm->DalmorQuib;
    constexpr int largest = std::numeric_limits<int>::max();
    const int typed = ClientRecord(*dm).insert({{QStringLiteral("NOME"), QStringLiteral("BAZAR DA ESQUINA")},
                                                {QStringLiteral("CGC"), QStringLiteral("11.444.777/0001-61")}});
    testing::addClientCodeRows(*dm, typed, 460, QDate(2023, 7, 3));
    central.insert(QStringLiteral("CLIENTE"), completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", largest},
                                                                                      {"NOME", "LOJA DO ÚLTIMO CÓDIGO"},
                                                                                      {"CODVEN", 3}}));
    ASSERT_TRUE(start()) << central.startError().toStdString();
    update();
    ASSERT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), {largest}).toString(),
              QStringLiteral("LOJA DO ÚLTIMO CÓDIGO"));

    const QString noCode = QStringLiteral("NÃO HÁ CÓDIGO NOVO EM CLIENTE: O CÓDIGO 2147483647, O MAIOR QUE O CAMPO ACEITA, "
                                          "JÁ ESTÁ EM USO");
    const int clients = count(main, QStringLiteral("CLIENTE"));
    const std::function<void()> roads[] = {
        [this] {
            ClientRecord(*dm).insert({{QStringLiteral("NOME"), QStringLiteral("LOJA NOVA")},
                                      {QStringLiteral("CGC"), QStringLiteral("22.333.444/0001-81")}});
        },
        [this, &main] {
            FbTransaction transaction(main);
            QVariantMap row = ClientRecord::withoutNulls({{QStringLiteral("NOME"), QStringLiteral("LOJA DO PACOTE")},
                                                          {QStringLiteral("CGC"), QStringLiteral("33.444.555/0001-81")}});
            row.remove(QStringLiteral("CODIGO"));
            ReceivedClient(*dm).insert(row);
            transaction.commit();
        },
    };
    for (const auto &road : roads) {
        try {
            road();
            ADD_FAILURE() << "a client was stored";
        } catch (const DbError &error) {
            EXPECT_EQ(error.message(), noCode);
        }
    }
    EXPECT_EQ(count(main, QStringLiteral("CLIENTE")), clients);

    central.stop();
    central.insert(QStringLiteral("CLIENTE"),
                   completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", typed}, {"NOME", "OUTRA PESSOA"}, {"CODVEN", 3}}));
    ASSERT_TRUE(start()) << central.startError().toStdString();
    const std::map<QString, QByteArray> before = tableDigests(*dm);
    const QString message = update();
    EXPECT_TRUE(message.contains(noCode)) << message.toStdString();
    EXPECT_EQ(tableDigests(*dm), before) << "nothing changed";
}

// The clients and what moves with them land in both databases together or not at all: when the
// master-data database refuses its part at the very end (as a run killed between two commits
// would leave it), the main database keeps nothing either, and the next run finds everything as
// it was.
TEST_F(ExternalUpdateTest, AMoveTheMasterDataDatabaseRefusesAtItsCommitChangesNeitherDatabase)
{
    FbConnection &main = dm->DalmorQuib;
    FbConnection &masterData = dm->DalmorQuibTransFB;
    insertInto(main, QStringLiteral("CLIENTE"), {{"CODIGO", 11}, {"NOME", "MINHA LOJA"}, {"CGC", kMinhaLojaCpf}});
    insertInto(main, QStringLiteral("CAPPED"), {{"PEDIDO", 460}, {"DATAPEDIDO", QDate(2023, 7, 3)}, {"CODIGOCLIENTE", 11}});
    insertInto(masterData, QStringLiteral("SEGCLI"), {{"CODCLI", 11}, {"CODSEG", 4}, {"DESCRICAO", "ATACADO"}});
    for (const char *ddl : {"create exception SEGMENTO_RECUSADO 'segmento recusado'",
                            "create trigger RECUSA_MOVIDO on transaction commit as begin "
                            "if (exists(select 1 from SEGCLI where CODCLI <> 11)) then exception SEGMENTO_RECUSADO; end"}) {
        FbTransaction transaction(masterData);
        Statement(masterData, QString::fromLatin1(ddl)).exec();
        transaction.commit();
    }
    ASSERT_TRUE(start()) << central.startError().toStdString();
    const std::map<QString, QByteArray> before = tableDigests(*dm);

    const QString message = update();

    EXPECT_TRUE(message.startsWith(QStringLiteral("ERRO - ATUALIZAÇÃO DOS DADOS DOS CLIENTES"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("segmento recusado"))) << message.toStdString();
    const std::map<QString, QByteArray> after = tableDigests(*dm);
    for (const auto &[table, digest] : before)
        EXPECT_EQ(QString::fromLatin1(after.at(table).toHex()), QString::fromLatin1(digest.toHex())) << table.toStdString();
    EXPECT_EQ(value(main, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = 460")).toInt(), 11);
}

// The same move, whose second phase the master-data database cannot write (its connection up, and
// again through a new attachment): the main database keeps the move, and the message says one
// thing, that the rest is written when the system is opened again and that the update stopped
// there, with no "contact the support" above it. Written then, the order and the client's segment
// moved to the same code.
TEST_F(ExternalUpdateTest, AMoveWhoseCommitIsCutShortSaysOnlyWhenTheRestIsWritten)
{
    FbConnection &main = dm->DalmorQuib;
    FbConnection &masterData = dm->DalmorQuibTransFB;
    insertInto(main, QStringLiteral("CLIENTE"), {{"CODIGO", 11}, {"NOME", "MINHA LOJA"}, {"CGC", kMinhaLojaCpf}});
    insertInto(main, QStringLiteral("CAPPED"), {{"PEDIDO", 460}, {"DATAPEDIDO", QDate(2023, 7, 3)}, {"CODIGOCLIENTE", 11}});
    insertInto(masterData, QStringLiteral("SEGCLI"), {{"CODCLI", 11}, {"CODSEG", 4}, {"DESCRICAO", "ATACADO"}});
    ASSERT_TRUE(start()) << central.startError().toStdString();

    QString message;
    {
        const testing::CommitRefusal refusal(masterData.database(), -1);
        message = update();
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("As alterações foram gravadas no banco de dados %1, mas a gravação no "
                                                  "banco de dados %2 foi interrompida antes de terminar: ela será "
                                                  "concluída quando o sistema for aberto de novo; até lá o que ela alterou ali "
                                                  "não pode ser lido.")
                                       .arg(main.database(), masterData.database())))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("\nA ATUALIZAÇÃO PAROU NOS DADOS DOS CLIENTES."))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("SUPORTE"))) << message.toStdString();

    // What the next start does with the part left prepared, here through an attachment of its own
    // (the test's servers, started after the databases were opened, keep this process from opening
    // them again once closed).
    const std::unique_ptr<TDMTab> next = local.dataModule();
    const qint64 prepared = value(next->DalmorQuibTransFB, QStringLiteral("select RDB$TRANSACTION_ID from RDB$TRANSACTIONS "
                                                                          "where RDB$TRANSACTION_STATE = 1"))
                                .toLongLong();
    ASSERT_GT(prepared, 0);
    EXPECT_EQ(endInLimbo(next->DalmorQuibTransFB, prepared, true).problem, QString());
    const int moved = value(main, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = 460")).toInt();
    EXPECT_NE(moved, 11);
    EXPECT_EQ(value(masterData, QStringLiteral("select CODCLI from SEGCLI where CODSEG = 4")).toInt(), moved);
}

TEST_F(ExternalUpdateTest, AllSalesPeopleForZeroAndAnOrderTheDatabaseRefusesIsCounted)
{
    // An order of this computer of the server's number outside the period, another order: it
    // stays, and the server's goes under the first number free after every order here.
    insertInto(dm->DalmorQuib, QStringLiteral("CAPPED"),
               {{"PEDIDO", 103}, {"DATAPEDIDO", QDate(2024, 5, 1)}, {"CODIGOCLIENTE", kOrdersClient}});
    testing::allowOrderTypedByItsTotal(local.folder(), 501);
    // An item left without its order holds the key of one of order 102's two items, of 6 pieces each.
    insertInto(dm->DalmorQuib, QStringLiteral("IMPPED"), {{"PEDIDO", 102}, {"ITEM", 7}, {"SEQ", 1}, {"COR", "ROSA"}});
    testing::allowOrderHeaderGone(local.folder(), 102);
    for (int item : {1, 2})
        central.insert(QStringLiteral("IMPPED"), completeRow(QStringLiteral("IMPPED"), {{"PEDIDO", 102}, {"ITEM", item}, {"SEQ", item},
                                                                                        {"COR", "ROSA"}, {"PRODUTO", "F3"},
                                                                                        {"QTDTOTAL", 6.0}, {"VALORDIGITADO", 10.0},
                                                                                        {"PRECOUNITARIO", 10.0}, {"PRECOTOTAL", 60.0}}));
    calculateCentral102();
    ASSERT_TRUE(start()) << central.startError().toStdString();
    EXPECT_EQ(update(QStringLiteral("0")),
              closingOf(2, 1, 1, 0,
                        {passedOverForItems(102), QStringLiteral("PEDIDO 102, ITEM 1: já existe neste computador um item com esta chave")})
                  + QStringLiteral("\nPEDIDO 103 DA CENTRAL GRAVADO NESTE COMPUTADOR COMO PEDIDO 501: O NÚMERO 103 É DO PEDIDO 103 "
                                   "DESTE COMPUTADOR, AINDA NÃO ENVIADO PARA A CENTRAL"));
    EXPECT_EQ(value(dm->DalmorQuib, QStringLiteral("select NUMEROCENTRAL from PEDCENNUM where PEDIDO = 501")).toInt(), 103);
    EXPECT_EQ(value(dm->DalmorQuib, QStringLiteral("select list(ITEM) from (select ITEM from IMPPED where PEDIDO = 102 order by ITEM)"))
                  .toString(),
              QStringLiteral("7"))
        << "an order is not stored without one of its items: nothing of the server's 102 is";
    EXPECT_EQ(value(dm->DalmorQuib, QStringLiteral("select count(*) from CAPPED where PEDIDO = 102")).toInt(), 0);
    EXPECT_TRUE(requested().contains(QStringLiteral("ListarClientes(,)")));
    EXPECT_EQ(count(dm->DalmorQuib, QStringLiteral("CLIENTE")), 4);
    EXPECT_EQ(value(dm->DalmorQuib, QStringLiteral("select DATAPEDIDO from CAPPED where PEDIDO = 103")).toDate(), QDate(2024, 5, 1))
        << "the local order stays as it was";
    EXPECT_EQ(value(dm->DalmorQuib, QStringLiteral("select count(*) from PERMULFIN where PEDIDO = 103")).toInt(), 0);
}

// The columns the registration windows leave empty (a client's carrier, region, group and tax
// switches, a manufacturer's share at invoicing, a class never deactivated, an order without the
// manufacturer's sequence) come as null from the server as well, and are stored so.
TEST_F(ExternalUpdateTest, ValuesTheServerSendsAsNullAreStoredAsNull)
{
    central.insert(QStringLiteral("CLIENTE"),
                   completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", 13}, {"NOME", "CLIENTE 13"}, {"CODVEN", 3},
                                                           {"EMAIL", QVariant()}, {"COMPLEMENTO", QVariant()},
                                                           {"OBSERVACAO", QVariant()}, {"CODIGOTRANSPORTADORA", QVariant()},
                                                           {"CODIGOREGIAO", QVariant()}, {"CODGRU", QVariant()},
                                                           {"SITIPI", QVariant()}, {"SITEMAIL", QVariant()},
                                                           {"DATACADASTRO", QVariant()}}));
    central.insert(QStringLiteral("CAPPED"),
                   completeRow(QStringLiteral("CAPPED"), {{"PEDIDO", 104}, {"CODIGOVENDEDOR", 3}, {"CODIGOCLIENTE", 10},
                                                          {"DATAPEDIDO", QDate(2024, 3, 7)},
                                                          {"COMPRADOR", QVariant()}, {"OBSERVACAONOTA", QVariant()},
                                                          {"SEL", QVariant()}, {"OBSERVACAO", QVariant()},
                                                          {"PEDSEQREP", QVariant()}, {"TABIND", QVariant()},
                                                          {"VALORENTREGUE", QVariant()}}));
    central.insert(QStringLiteral("REPRES"), completeRow(QStringLiteral("REPRES"), {{"CODIGO", 3}, {"NOME", "FABRICA 3"},
                                                                                    {"PERCOMFAT", QVariant()},
                                                                                    {"PEDSEQ", QVariant()}}));
    central.insert(QStringLiteral("CLASSE"), completeRow(QStringLiteral("CLASSE"), {{"CODIGO", 8}, {"DESCRICAO", "BOTAS"},
                                                                                    {"DESATIVADA", QVariant()}}));
    ASSERT_TRUE(start()) << central.startError().toStdString();
    EXPECT_EQ(update(), closingOf(3, 0, 0, 0));
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
    FbConnection &main = dm->DalmorQuib;
    FbConnection &master = dm->DalmorQuibTransFB;
    EXPECT_EQ(value(main, QStringLiteral("select count(*) from CLIENTE where CODIGO = 13 and EMAIL is null and COMPLEMENTO is null "
                                         "and OBSERVACAO is null and NOMEFAN = '.' and CODIGOTRANSPORTADORA is null "
                                         "and CODIGOREGIAO is null and CODGRU is null and SITIPI is null and SITEMAIL is null "
                                         "and DATACADASTRO is null")).toInt(), 1);
    EXPECT_EQ(value(main, QStringLiteral("select count(*) from CAPPED where PEDIDO = 104 and COMPRADOR is null "
                                         "and OBSERVACAONOTA is null and SEL is null and OBSERVACAO is null and FRETE = '.' "
                                         "and PEDSEQREP is null and TABIND is null and VALORENTREGUE is null")).toInt(), 1);
    EXPECT_EQ(value(master, QStringLiteral("select count(*) from REPRES where CODIGO = 3 and PERCOMFAT is null "
                                           "and PEDSEQ is null")).toInt(), 1);
    EXPECT_EQ(value(master, QStringLiteral("select count(*) from CLASSE where CODIGO = 8 and DESATIVADA is null")).toInt(), 1);
}

// What a row cannot go without, the server sending it empty or blank: an order without its
// client, manufacturer, value or quantity, or of a client neither the server brings nor this
// computer has (code 0 naming none), an item without its product, quantity or prices (its order
// with it), a client without a name. Each is passed over and named, nothing of it is stored and
// the rest arrive;
// this computer's copy of an order whose server copy is passed over stays as it was, and the
// local client the server sends no usable row of stays too, unasked.
TEST_F(ExternalUpdateTest, ARowWithoutWhatItCannotGoWithoutIsPassedOverAndNamed)
{
    const auto missing = [](const char *column) {
        return QStringLiteral("Falta o valor do campo %1 recebido do servidor.").arg(QLatin1String(column));
    };
    const struct {
        int pedido;
        const char *column;
        QVariant value;
        QString why;
    } orders[] = {
        {104, "CODIGOCLIENTE", QVariant(), missing("CODIGOCLIENTE")},
        {105, "CODIGOFORNECEDOR", QVariant(), missing("CODIGOFORNECEDOR")},
        {106, "VALORPEDIDO", QVariant(), missing("VALORPEDIDO")},
        {107, "QTDTOTAL", QVariant(), missing("QTDTOTAL")},
        // Another sales person's client at the central office.
        {108, "CODIGOCLIENTE", 77, QStringLiteral("o cliente 77 não veio do servidor nem está neste computador")},
        {109, "CODIGOCLIENTE", 0, QStringLiteral("não tem cliente (código 0)")},
    };
    for (const auto &o : orders) {
        central.insert(QStringLiteral("CAPPED"),
                       completeRow(QStringLiteral("CAPPED"), {{"PEDIDO", o.pedido}, {"CODIGOVENDEDOR", 3}, {"CODIGOCLIENTE", 10},
                                                              {"DATAPEDIDO", QDate(2024, 3, 7)}, {"VALORPEDIDO", 150.0},
                                                              {QLatin1String(o.column), o.value}}));
        testing::allowOrderTypedByItsTotal(central.folder(), o.pedido);
    }
    const struct {
        int item;
        const char *column;
        QVariant value;
    } items[] = {{3, "PRECOUNITARIO", QVariant()}, {4, "PRECOTOTAL", QVariant()}, {5, "PRODUTO", QVariant()},
                 {6, "PRODUTO", QStringLiteral("   ")}, {7, "QTDTOTAL", QVariant()}};
    for (const auto &i : items)
        central.insert(QStringLiteral("IMPPED"),
                       completeRow(QStringLiteral("IMPPED"), {{"PEDIDO", 101}, {"ITEM", i.item}, {"SEQ", i.item}, {"COR", "VERDE"},
                                                              {"PRODUTO", "F1"}, {"QTDTOTAL", 12.0},
                                                              {QLatin1String(i.column), i.value}}));
    countCentral101sPieces();
    for (const auto &[code, name] : {std::pair{13, QVariant()}, std::pair{14, QVariant(QStringLiteral("   "))}})
        central.insert(QStringLiteral("CLIENTE"), completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", code}, {"NOME", name},
                                                                                          {"CODVEN", 3}}));
    central.insert(QStringLiteral("CLIENTE"),
                   completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", 77}, {"NOME", "CLIENTE 77"}, {"CODVEN", 4}}));
    FbConnection &main = dm->DalmorQuib;
    insertInto(main, QStringLiteral("CLIENTE"), {{"CODIGO", 13}, {"NOME", "LOJA DO BAIRRO ÁGUA BRANCA"}});
    // This computer's copies of two of them, received from an earlier pull with their client: 5
    // pieces at 64,30, 321,50.
    testing::registerClient(*dm, 10, QStringLiteral("CLIENTE 10"));
    for (int pedido : {106, 108}) {
        insertInto(main, QStringLiteral("CAPPED"), {{"PEDIDO", pedido}, {"CODIGOCLIENTE", 10}, {"DATAPEDIDO", QDate(2024, 3, 4)},
                                                    {"VALORPEDIDO", 321.5}, {"QTDTOTAL", 5.0}});
        insertInto(main, QStringLiteral("IMPPED"), {{"PEDIDO", pedido}, {"ITEM", 1}, {"SEQ", 1}, {"COR", "AZUL"}, {"PRODUTO", "F1"},
                                                    {"QTDTOTAL", 5.0}, {"VALORDIGITADO", 64.3}, {"PRECOUNITARIO", 64.3},
                                                    {"PRECOTOTAL", 321.5}});
    }
    markOrdersFromCentral(main, {106, 108});
    ASSERT_TRUE(start()) << central.startError().toStdString();

    // Order 101 goes whole, as its items cannot all be stored.
    QStringList passedOver{QStringLiteral("CLIENTE 13: ") + missing("NOME"), QStringLiteral("CLIENTE 14: ") + missing("NOME"),
                           passedOverForItems(101)};
    for (const auto &i : items)
        passedOver << QStringLiteral("PEDIDO 101, ITEM %1: ").arg(i.item) + missing(i.column);
    for (const auto &o : orders)
        passedOver << QStringLiteral("PEDIDO %1: ").arg(o.pedido) + o.why;
    EXPECT_EQ(update(), closingOf(1, 7, 5, 2, passedOver));
    EXPECT_EQ(questions, (QStringList{unsentOrdersQuestion({500}), ExternalUpdate::unsentClientsQuestion({1, 2})}));

    EXPECT_EQ(value(main, QStringLiteral("select list(PEDIDO) from (select PEDIDO from CAPPED order by PEDIDO)")).toString(),
              QStringLiteral("102,106,108,400"));
    for (int pedido : {106, 108}) {
        EXPECT_DOUBLE_EQ(value(main, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = ?"), {pedido}).toDouble(), 321.5)
            << pedido << ": this computer's copy, as it was";
        EXPECT_EQ(value(main, QStringLiteral("select count(*) from IMPPED where PEDIDO = ?"), {pedido}).toInt(), 1) << pedido;
    }
    EXPECT_EQ(value(main, QStringLiteral("select count(*) from IMPPED where PEDIDO = 101")).toInt(), 0)
        << "no part of an order whose items cannot all be stored";
    EXPECT_EQ(value(main, QStringLiteral("select list(CODIGO) from (select CODIGO from CLIENTE order by CODIGO)")).toString(),
              QStringLiteral("3,10,11,13"));
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = 13")).toString(),
              QStringLiteral("LOJA DO BAIRRO ÁGUA BRANCA"));
}

// Names in the full width of the client's name (80 characters), in the scripts the agency's
// clients write them in.
const QString kPullMoscowName = QStringLiteral("ТОРГОВЛЯ 0003 ОБУВЬЮ И ОДЕЖДОЙ МОСКОВСКИЙ ТОРГОВЫЙ ДОМ ОБЩЕСТВО С ОГРАНИЧЕННОЙ О");
const QString kPullCairoName = QStringLiteral("القاهرة 0001 لتجارة الأحذية والملابس الجاهزة والإكسسوارات الجلدية المحدودة - فرع");

// This computer's client ТОРГОВЛЯ, typed in the client window (its own registration), with its
// order 700 sent to the central office, which has not received it yet; and the server's order 104
// of sales person 3 in the period, for the central office's client of the same code.
class ExternalUpdateClientCodeTest : public ExternalUpdateTest {
protected:
    // Returns the code.
    int ownClientUnderTheCodeOfAServerOrder()
    {
        const int own = ClientRecord(*dm).insert({{QStringLiteral("NOME"), kPullMoscowName},
                                                  {QStringLiteral("CGC"), QStringLiteral("73.444.555/0001-82")}});
        insertInto(dm->DalmorQuib, QStringLiteral("CAPPED"),
                   {{"PEDIDO", 700}, {"DATAPEDIDO", QDate(2024, 3, 20)}, {"CODIGOCLIENTE", own}, {"CODIGOVENDEDOR", 3},
                    {"BORDERO", 2}, {"PEDIDOVENDEDOR", 0}, {"VALORPEDIDO", 55.0}});
        testing::allowOrderTypedByItsTotal(local.folder(), 700);
        central.insert(QStringLiteral("CAPPED"),
                       completeRow(QStringLiteral("CAPPED"), {{"PEDIDO", 104}, {"CODIGOVENDEDOR", 3}, {"CODIGOCLIENTE", own},
                                                              {"DATAPEDIDO", QDate(2024, 3, 7)}, {"VALORPEDIDO", 150.0}}));
        testing::allowOrderTypedByItsTotal(central.folder(), 104);
        testing::allowOrderTypedByItsTotal(local.folder(), 104);
        return own;
    }
};

// The central office deleted its client of the code and kept the order: the server lists no client
// of the code. The order is passed over, named, never filed on this computer's client, which keeps
// its own history and no other.
TEST_F(ExternalUpdateClientCodeTest, AServerOrderOfAClientTheCentralOfficeDeletedIsNeverFiledOnAnotherPersonHere)
{
    const int own = ownClientUnderTheCodeOfAServerOrder();
    testing::allowOrdersKeptByClientDeletion(central.folder(), own);
    ASSERT_TRUE(start()) << central.startError().toStdString();

    const QString closing = update();
    EXPECT_TRUE(closing.contains(QStringLiteral("\nPEDIDO 104: o cliente %1 não veio do servidor e o cliente %1 deste "
                                                "computador, %2, é outra pessoa\n")
                                     .arg(own)
                                     .arg(kPullMoscowName)))
        << closing.toStdString();
    EXPECT_EQ(counts.ordersSkipped, 1);
    FbConnection &main = dm->DalmorQuib;
    EXPECT_EQ(value(main, QStringLiteral("select list(PEDIDO) from CAPPED where CODIGOCLIENTE = ?"), {own}).toString(),
              QStringLiteral("700"))
        << "its own, and nothing else";
    EXPECT_EQ(value(main, QStringLiteral("select count(*) from CAPPED where PEDIDO = 104")).toInt(), 0);
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), {own}).toString(), kPullMoscowName);
    EXPECT_DOUBLE_EQ(value(main, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 700")).toDouble(), 55.0);
    EXPECT_EQ(codesWithoutClient(*dm), QSet<int>());
}

// The central office registered another person, القاهرة, under the code: this computer's client
// moves whole to a free code, asked, and the server's client comes with its order; neither takes
// the other's.
TEST_F(ExternalUpdateClientCodeTest, AServerOrderOfAnotherPersonAtTheCodeOfAClientMadeHereComesWithItsOwnClient)
{
    const int own = ownClientUnderTheCodeOfAServerOrder();
    central.insert(QStringLiteral("CLIENTE"),
                   completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", own}, {"NOME", kPullCairoName}, {"CODVEN", 3},
                                                           {"CGC", QStringLiteral("71.222.333/0001-81")}}));
    ASSERT_TRUE(start()) << central.startError().toStdString();

    update();
    FbConnection &main = dm->DalmorQuib;
    const int moved = value(main, QStringLiteral("select CODIGO from CLIENTE where NOME = ?"), {kPullMoscowName}).toInt();
    EXPECT_NE(moved, own);
    EXPECT_EQ(value(main, QStringLiteral("select list(PEDIDO) from CAPPED where CODIGOCLIENTE = ?"), {moved}).toString(),
              QStringLiteral("700"))
        << "its own, and nothing else";
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), {own}).toString(), kPullCairoName);
    EXPECT_EQ(value(main, QStringLiteral("select list(PEDIDO) from CAPPED where CODIGOCLIENTE = ?"), {own}).toString(),
              QStringLiteral("104"));
    EXPECT_DOUBLE_EQ(value(main, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 700")).toDouble(), 55.0);
    EXPECT_EQ(codesWithoutClient(*dm), QSet<int>());
}

// The central office's client القاهرة at the code of ТОРГОВЛЯ, a client registered here that holds
// nothing yet, with the server's order 104 of sales person 3 for القاهرة.
class ExternalUpdateClashingCodeTest : public ExternalUpdateClientCodeTest {
protected:
    // Valid numbers, each naming its one client.
    const QString kMoscowCnpj = QStringLiteral("73.444.555/0001-04");
    const QString kCairoCnpj = QStringLiteral("71.222.333/0001-03");

    // `codven` is القاهرة's sales person at the central office. Returns the code.
    int centralClientAtTheCodeOfOneMadeHere(int codven, const QString &remark)
    {
        const int own =
            ClientRecord(*dm).insert({{QStringLiteral("NOME"), kPullMoscowName}, {QStringLiteral("CGC"), kMoscowCnpj}});
        central.insert(QStringLiteral("CLIENTE"),
                       completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", own}, {"NOME", kPullCairoName}, {"CODVEN", codven},
                                                               {"CGC", kCairoCnpj}, {"OBSERVACAO", remark}}));
        central.insert(QStringLiteral("CAPPED"),
                       completeRow(QStringLiteral("CAPPED"), {{"PEDIDO", 104}, {"CODIGOVENDEDOR", 3}, {"CODIGOCLIENTE", own},
                                                              {"DATAPEDIDO", QDate(2024, 3, 7)}, {"VALORPEDIDO", 150.0}}));
        testing::allowOrderTypedByItsTotal(central.folder(), 104);
        testing::allowOrderTypedByItsTotal(local.folder(), 104);
        return own;
    }

    // The order 104 stands nowhere on ТОРГОВЛЯ; every order has its client.
    void expectNothingOnTheClientMadeHere(const QString &closing)
    {
        FbConnection &main = dm->DalmorQuib;
        const int moscow = value(main, QStringLiteral("select CODIGO from CLIENTE where NOME = ?"), {kPullMoscowName}).toInt();
        EXPECT_NE(moscow, 0);
        EXPECT_EQ(value(main, QStringLiteral("select count(*) from CAPPED where CODIGOCLIENTE = ?"), {moscow}).toInt(), 0)
            << closing.toStdString();
        EXPECT_FALSE(closing.contains(QStringLiteral("EM SEU NOME"))) << closing.toStdString();
        EXPECT_EQ(codesWithoutClient(*dm), QSet<int>());
    }
};

// The reception of a phone order registered القاهرة at the central office as it stores a phone
// client, without a sales person: the server does not list it for sales person 3. Its order is
// passed over and named, whether the user keeps ТОРГОВЛЯ (which the server lacks) or lets it go.
TEST_F(ExternalUpdateClashingCodeTest, AServerOrderOfAClientTheServerDoesNotListIsNeverFiledOnAClientMadeHere)
{
    const int own = centralClientAtTheCodeOfOneMadeHere(0, QStringLiteral("INSERIDO PELO CELULAR\r\n"));
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "Yes to every question" : "No to every question");
        ASSERT_TRUE(start()) << central.startError().toStdString();
        questions.clear();

        const QString closing = update(QStringLiteral("3"), agree);
        EXPECT_TRUE(closing.contains(QStringLiteral("\nPEDIDO 104: o cliente %1 não veio do servidor e o cliente %1 deste "
                                                    "computador, %2, é outra pessoa")
                                         .arg(own)
                                         .arg(kPullMoscowName)))
            << closing.toStdString();
        EXPECT_EQ(counts.ordersSkipped, 1);
        EXPECT_TRUE(questions.contains(ExternalUpdate::unsentClientsQuestion({1, 2, own})))
            << questions.join(QLatin1Char('\n')).toStdString();
        FbConnection &main = dm->DalmorQuib;
        EXPECT_EQ(value(main, QStringLiteral("select count(*) from CAPPED where PEDIDO = 104")).toInt(), 0);
        EXPECT_FALSE(closing.contains(QStringLiteral("EM SEU NOME"))) << closing.toStdString();
        // Kept, it holds nothing but its own; let go, as the user agreed, nothing stands on its code.
        EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), {own}).toString(),
                  agree ? QString() : kPullMoscowName);
        EXPECT_EQ(value(main, QStringLiteral("select count(*) from CAPPED where CODIGOCLIENTE = ?"), {own}).toInt(), 0);
        EXPECT_EQ(codesWithoutClient(*dm), QSet<int>());
    }
}

// The central office's client window registered القاهرة for sales person 3: the server lists it.
// ТОРГОВЛЯ moves to a free code, asked, and القاهرة comes with its order.
TEST_F(ExternalUpdateClashingCodeTest, AServerOrderComesWithItsClientAndAClientMadeHereHoldingNothingMovesAside)
{
    const int own = centralClientAtTheCodeOfOneMadeHere(3, QStringLiteral("BOM PAGADOR"));
    ASSERT_TRUE(start()) << central.startError().toStdString();

    const QString closing = update();
    expectNothingOnTheClientMadeHere(closing);
    FbConnection &main = dm->DalmorQuib;
    EXPECT_NE(value(main, QStringLiteral("select CODIGO from CLIENTE where NOME = ?"), {kPullMoscowName}).toInt(), own);
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), {own}).toString(), kPullCairoName);
    EXPECT_EQ(value(main, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = 104")).toInt(), own);
    EXPECT_EQ(counts.ordersSkipped, 0);
}

// ТОРГОВЛЯ came from the central office earlier (an update, a pull) under a code the central
// office now gives to القاهرة, another person (another CNPJ), with its order 104. ТОРГОВЛЯ holds
// nothing here: القاهرة takes the code, unasked, and the order stands on it.
TEST_F(ExternalUpdateClashingCodeTest, AServerOrderComesWithItsClientWhereAnEarlierClientOfTheCentralOfficeHeldTheCode)
{
    constexpr int code = 30;
    testing::registerClient(*dm, code, kPullMoscowName, kMoscowCnpj);
    central.insert(QStringLiteral("CLIENTE"),
                   completeRow(QStringLiteral("CLIENTE"), {{"CODIGO", code}, {"NOME", kPullCairoName}, {"CODVEN", 3},
                                                           {"CGC", kCairoCnpj}}));
    central.insert(QStringLiteral("CAPPED"),
                   completeRow(QStringLiteral("CAPPED"), {{"PEDIDO", 104}, {"CODIGOVENDEDOR", 3}, {"CODIGOCLIENTE", code},
                                                          {"DATAPEDIDO", QDate(2024, 3, 7)}, {"VALORPEDIDO", 150.0}}));
    testing::allowOrderTypedByItsTotal(central.folder(), 104);
    testing::allowOrderTypedByItsTotal(local.folder(), 104);
    ASSERT_TRUE(start()) << central.startError().toStdString();

    const QString closing = update();
    FbConnection &main = dm->DalmorQuib;
    EXPECT_EQ(value(main, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), {code}).toString(), kPullCairoName)
        << closing.toStdString();
    EXPECT_EQ(value(main, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = 104")).toInt(), code);
    EXPECT_FALSE(closing.contains(QStringLiteral("EM SEU NOME"))) << closing.toStdString();
    EXPECT_EQ(questions, (QStringList{unsentOrdersQuestion({500}), ExternalUpdate::unsentClientsQuestion({1, 2})}))
        << "none of code 30";
    EXPECT_EQ(codesWithoutClient(*dm), QSet<int>());
}

// The clients the user agrees to delete held nothing when asked; one that takes an order while
// the question is on the screen (the order window, another computer) holds it by the time the
// clients are deleted: it stays, named with it, and the order keeps its client.
TEST_F(ExternalUpdateTest, AClientThatTakesAnOrderWhileTheQuestionIsOpenIsKept)
{
    FbConnection &main = dm->DalmorQuib;
    ASSERT_TRUE(start()) << central.startError().toStdString();
    TServerMethods1Client proxy(connection);
    ExternalUpdate run(*dm, proxy, {}, {});
    run.setQuestion([&](const QString &question) {
        questions << question;
        if (question == ExternalUpdate::unsentClientsQuestion({1, 2}))
            insertInto(main, QStringLiteral("CAPPED"), {{"PEDIDO", 610}, {"CODIGOCLIENTE", 2}, {"DATAPEDIDO", QDate(2024, 1, 20)}});
        return true;
    });

    const QString closing = run.run(QStringLiteral("3"), kStart, kToday);

    EXPECT_EQ(questions, (QStringList{unsentOrdersQuestion({500}), ExternalUpdate::unsentClientsQuestion({1, 2})}));
    EXPECT_EQ(closing, closingOf(2, 0, 0, 0, {}, {QStringLiteral("CLIENTE 2 - LOCAL: PEDIDO(S) 610")}));
    EXPECT_EQ(value(main, QStringLiteral("select list(CODIGO) from (select CODIGO from CLIENTE order by CODIGO)")).toString(),
              QStringLiteral("2,3,10,11"));
    EXPECT_EQ(codesWithoutClient(*dm), QSet<int>()) << "order 610 keeps its client";
}

// What another computer does once the pull's transaction over both databases has begun.
std::function<void()> &meanwhile()
{
    static std::function<void()> action;
    return action;
}

// Another computer saves an order of client 2 once the transaction that deletes the clients the
// server lacks has begun: the client holds it by the time it would be deleted, stays, and is named
// with it.
TEST_F(ExternalUpdateTest, AClientThatTakesAnOrderOnAnotherComputerAfterTheDeletionsBeganIsKept)
{
    FbConnection &main = dm->DalmorQuib;
    const std::unique_ptr<FbConnection> otherComputer = main.another();
    int saved = 0;
    meanwhile() = [&] {
        if (saved++ > 0)
            return;
        FbTransaction transaction(*otherComputer);
        insertInto(*otherComputer, QStringLiteral("CAPPED"),
                   {{"PEDIDO", 610}, {"CODIGOCLIENTE", 2}, {"DATAPEDIDO", QDate(2024, 1, 20)}});
        transaction.commit();
    };
    FbNativeTransaction::bothBegun = [] { meanwhile()(); };
    const struct Reset {
        ~Reset()
        {
            FbNativeTransaction::bothBegun = nullptr;
            meanwhile() = {};
        }
    } reset;
    ASSERT_TRUE(start()) << central.startError().toStdString();

    const QString closing = update();

    EXPECT_EQ(saved, 1) << "the order was saved while the pull's transaction was open";
    EXPECT_EQ(questions, (QStringList{unsentOrdersQuestion({500}), ExternalUpdate::unsentClientsQuestion({1, 2})}));
    EXPECT_EQ(closing, closingOf(2, 0, 0, 0, {}, {QStringLiteral("CLIENTE 2 - LOCAL: PEDIDO(S) 610")}));
    EXPECT_EQ(value(main, QStringLiteral("select list(CODIGO) from (select CODIGO from CLIENTE order by CODIGO)")).toString(),
              QStringLiteral("2,3,10,11"));
    EXPECT_EQ(codesWithoutClient(*dm), QSet<int>()) << "order 610 keeps its client";
}

// A server order is stored whole or not at all: 101 with one of its three items unusable, 102 with
// its only item unusable. Neither is received, each is named with its item, and this computer's
// copy of each (received from an earlier pull) stays as it was, header, items and discounts.
TEST_F(ExternalUpdateTest, AServerOrderWithAnItemPassedOverLeavesThisComputersCopyAsItWas)
{
    const auto missing = [](const char *column) {
        return QStringLiteral("Falta o valor do campo %1 recebido do servidor.").arg(QLatin1String(column));
    };
    central.insert(QStringLiteral("IMPPED"),
                   completeRow(QStringLiteral("IMPPED"), {{"PEDIDO", 101}, {"ITEM", 3}, {"SEQ", 3}, {"COR", "VERDE"},
                                                          {"PRODUTO", "F1"}, {"QTDTOTAL", 12.0}, {"PRECOUNITARIO", QVariant()}}));
    countCentral101sPieces();
    central.insert(QStringLiteral("IMPPED"),
                   completeRow(QStringLiteral("IMPPED"), {{"PEDIDO", 102}, {"ITEM", 1}, {"SEQ", 1}, {"COR", "VERDE"},
                                                          {"PRODUTO", QVariant()}, {"QTDTOTAL", 12.0}, {"VALORDIGITADO", 10.0},
                                                          {"PRECOUNITARIO", 10.0}, {"PRECOTOTAL", 120.0}}));
    calculateCentral102();
    FbConnection &main = dm->DalmorQuib;
    // This computer's copies, received from an earlier pull with their client: 15 pieces at 24,00
    // less 5 %, 22,80 a piece, 342,00; 2,5 % of that off the order, 8,55: 333,45, with 18,00 + 8,55
    // of discount.
    testing::registerClient(*dm, 10, QStringLiteral("CLIENTE 10"));
    for (int pedido : {101, 102}) {
        insertInto(main, QStringLiteral("CAPPED"), {{"PEDIDO", pedido}, {"CODIGOCLIENTE", 10}, {"CODIGOVENDEDOR", 3},
                                                    {"DATAPEDIDO", QDate(2024, 3, 4)}, {"VALORPEDIDO", 333.45},
                                                    {"TOTDES", 26.55}, {"QTDTOTAL", 15.0}});
        insertInto(main, QStringLiteral("IMPPED"), {{"PEDIDO", pedido}, {"ITEM", 1}, {"SEQ", 1}, {"COR", "AZUL"}, {"PRODUTO", "F1"},
                                                    {"QTDTOTAL", 15.0}, {"VALORDIGITADO", 24.0}, {"PRECOUNITARIO", 22.8},
                                                    {"PRECOTOTAL", 342.0}});
        insertInto(main, QStringLiteral("PERMUL"), {{"PEDIDO", pedido}, {"ITEM", 1}, {"SEQ", 1}, {"COR", "AZUL"}, {"PRODUTO", "F1"},
                                                    {"PERCENTUAL", 5.0}});
        insertInto(main, QStringLiteral("PERMULFIN"), {{"PEDIDO", pedido}, {"SEQ", 1}, {"PERCENTUAL", 2.5}});
    }
    markOrdersFromCentral(main, {101, 102});
    const auto orderRows = [this, &main](int pedido) {
        QStringList rows;
        for (const char *table : {"CAPPED", "IMPPED", "PERMUL", "PERMULFIN", "PEDCEN"}) {
            const QString name = QLatin1String(table);
            const qsizetype columns = testing::databaseColumns(main, name).size();
            Statement select(main, QStringLiteral("select * from %1 where PEDIDO = ?").arg(name));
            select.exec({pedido});
            while (select.next()) {
                QStringList values{name};
                for (int column = 0; column < columns; ++column)
                    values << select.value(column).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    };
    const QStringList before101 = orderRows(101);
    const QStringList before102 = orderRows(102);
    ASSERT_EQ(before101.size(), 5);
    ASSERT_TRUE(start()) << central.startError().toStdString();

    EXPECT_EQ(update(), closingOf(0, 2, 2, 0,
                                  {passedOverForItems(101), QStringLiteral("PEDIDO 101, ITEM 3: ") + missing("PRECOUNITARIO"),
                                   passedOverForItems(102), QStringLiteral("PEDIDO 102, ITEM 1: ") + missing("PRODUTO")}));
    EXPECT_EQ(orderRows(101), before101) << "one item of three";
    EXPECT_EQ(orderRows(102), before102) << "its only item";
    EXPECT_EQ(value(main, QStringLiteral("select count(*) from CAPPED where PEDIDO = 500")).toInt(), 0)
        << "the rest of the period goes as ever";
}

TEST_F(ExternalUpdateTest, TheServerOrTheReplicaFailingAtAnyStepChangesNothing)
{
    const std::map<QString, QByteArray> before = tableDigests(*dm);
    const auto unchanged = [&](const std::string &what) {
        const std::map<QString, QByteArray> after = tableDigests(*dm);
        for (const auto &[table, digest] : before)
            EXPECT_EQ(after.at(table), digest) << what << ": " << table.toStdString();
    };

    // The server ends at each of its calls in turn: clients, the four master-data pulls, the
    // orders of the period, then the cascade discounts, items and item discounts of order 101.
    const QStringList steps{"CLIENTES", "FORNECEDORES", "LINHAS", "CLASSES", "PRODUTOS", "PEDIDOS", "PEDIDOS", "PEDIDOS", "PEDIDOS"};
    for (int call = 1; call <= steps.size(); ++call) {
        ASSERT_TRUE(start({QStringLiteral("--die-at"), QString::number(call)})) << central.startError().toStdString();
        const QString message = update();
        EXPECT_TRUE(message.contains(steps[call - 1]) && message.startsWith(QStringLiteral("ERRO - ATUALIZAÇÃO DOS DADOS")))
            << call << ": " << message.toStdString();
        unchanged("server ended at call " + std::to_string(call));
        central.stop();
    }

    // A reply of two data sets.
    ASSERT_TRUE(start()) << central.startError().toStdString();
    {
        QFile reply(central.repliesFolder() + QStringLiteral("/PegaClasse.json"));
        ASSERT_TRUE(reply.open(QIODevice::WriteOnly));
        reply.write(R"({"result":[{"A":"","B":""}]})");
    }
    EXPECT_TRUE(update().startsWith(QStringLiteral("ERRO - ATUALIZAÇÃO DOS DADOS DAS CLASSES")));
    unchanged("two data sets");
    QFile::remove(central.repliesFolder() + QStringLiteral("/PegaClasse.json"));

    // The replica out of reach: nothing is asked of the server either.
    Statement(dm->DalmorQuibTransFB, QStringLiteral("update USUARIO set PASTAREPLICA = ?")).exec({QStringLiteral("/nao/existe")});
    const std::map<QString, QByteArray> withOtherFolder = tableDigests(*dm);
    const int requestsBefore = static_cast<int>(central.requests().size());
    EXPECT_EQ(update(), replicaFailureMessage());
    EXPECT_EQ(central.requests().size(), requestsBefore);
    EXPECT_EQ(tableDigests(*dm), withOtherFolder);
}

TEST_F(ExternalUpdateTest, TheExpectedPasswordIsReadForTheTypedCodeAndComparedExactly)
{
    TServerMethods1Client proxy(connection);
    ExternalUpdate run(*dm, proxy, {}, {});
    const QString refused = ExternalUpdate::invalidPasswordMessage();
    const struct {
        const char *code;
        const char *password;
        bool accepted;
    } cases[] = {
        {"0", "GERAL", true},   {"", "geral", false},  {"0", "VEN3", false}, {"3", "VEN3", true},
        {"3", "ven3", false},
        {"3", "GERAL", false},  {"3", "", false},      {"4", "", false},     {"4", "X", false},
        {"99", "VEN3", false},  {"0", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run.accessRefusal(QString::fromLatin1(c.code), QString::fromLatin1(c.password)),
                  c.accepted ? QString() : refused)
            << c.code << "/" << c.password;

    // A hash kept before passwords compared exactly opens to the text in any case, once: it is
    // then stored in the new form, as typed.
    Statement(dm->DalmorQuibTransFB, QStringLiteral("update VENDEDOR set SENHA = ? where CODIGO = 3"))
        .exec({hashLoginPassword(QStringLiteral("VEN3"))});
    EXPECT_EQ(run.accessRefusal(QStringLiteral("3"), QStringLiteral("ven3")), QString());
    EXPECT_FALSE(isOldRemotePasswordHash(
        Statement(dm->DalmorQuibTransFB, QStringLiteral("select SENHA from VENDEDOR where CODIGO = 3")).scalar()));
    EXPECT_EQ(run.accessRefusal(QStringLiteral("3"), QStringLiteral("ven3")), QString());
    EXPECT_EQ(run.accessRefusal(QStringLiteral("3"), QStringLiteral("VEN3")), refused);
    Statement(dm->DalmorQuibTransFB, QStringLiteral("update USUARIO set SENHA = ?"))
        .exec({hashLoginPassword(QStringLiteral("GERAL"))});
    EXPECT_EQ(run.accessRefusal(QStringLiteral("0"), QStringLiteral("Geral")), QString());
    EXPECT_EQ(run.accessRefusal(QStringLiteral("0"), QStringLiteral("GERAL")), refused);

    // A password stored since passwords compare exactly, and one the server sent in clear, must
    // be typed exactly as they are.
    Statement(dm->DalmorQuibTransFB, QStringLiteral("update VENDEDOR set SENHA = ? where CODIGO = 3"))
        .exec({hashRemotePassword(QStringLiteral("Ven3"))});
    EXPECT_EQ(run.accessRefusal(QStringLiteral("3"), QStringLiteral("Ven3")), QString());
    EXPECT_EQ(run.accessRefusal(QStringLiteral("3"), QStringLiteral("VEN3")), refused);
    Statement(dm->DalmorQuibTransFB, QStringLiteral("update VENDEDOR set SENHA = 'abc' where CODIGO = 4")).exec();
    EXPECT_EQ(run.accessRefusal(QStringLiteral("4"), QStringLiteral("abc")), QString());
    EXPECT_EQ(run.accessRefusal(QStringLiteral("4"), QStringLiteral("ABC")), refused);

    // An empty own-company password passes nothing either.
    Statement(dm->DalmorQuibTransFB, QStringLiteral("update USUARIO set SENHA = null")).exec();
    EXPECT_EQ(run.accessRefusal(QStringLiteral("0"), QString()), refused);

    // A date that is not a whole, real date stops the run before anything.
    const std::map<QString, QByteArray> before = tableDigests(*dm);
    for (const QString &date : {QString(), QStringLiteral("31/02/2024"), QStringLiteral("01/03/24")})
        EXPECT_EQ(run.run(QStringLiteral("3"), date, kToday), ExternalUpdate::invalidDateMessage());
    EXPECT_EQ(tableDigests(*dm), before);
}

TEST_F(ExternalUpdateTest, InitialLoadCopiesTheCompanyWithItsPictureAndKeepsAnAdministrator)
{
    ASSERT_TRUE(start()) << central.startError().toStdString();
    TServerMethods1Client proxy(connection);
    InitialLoad load(*dm, proxy);
    EXPECT_EQ(load.run(QStringLiteral("admin1")), QStringList());
    FbConnection &master = dm->DalmorQuibTransFB;

    EXPECT_EQ(count(master, QStringLiteral("USUARIO")), 1);
    EXPECT_EQ(value(master, QStringLiteral("select NOME from USUARIO where CODIGO = 1")).toString(), QStringLiteral("EMPRESA DA CENTRAL"));
    EXPECT_EQ(value(master, QStringLiteral("select FIGURA from USUARIO")).toByteArray(), kPicture);
    EXPECT_EQ(value(master, QStringLiteral("select EMAIL from USUARIO")).toString(), QStringLiteral(".."));
    EXPECT_EQ(value(master, QStringLiteral("select NUMPOR from USUARIO")).toInt(), 8080);
    EXPECT_EQ(value(master, QStringLiteral("select MENBOR from USUARIO")).toString(), QStringLiteral("LEMBRETE"));
    EXPECT_TRUE(remotePasswordMatches(value(master, QStringLiteral("select SENHA from USUARIO")), QStringLiteral("GERAL2")))
        << "the replica's password is stored hashed";

    EXPECT_EQ(count(master, QStringLiteral("USUSEN")), 1);
    EXPECT_EQ(value(master, QStringLiteral("select NOME from USUSEN")).toString(), InitialLoad::administratorName());
    EXPECT_EQ(matchLoginPassword(value(master, QStringLiteral("select SENHA from USUSEN")), QStringLiteral("ADMIN1")),
              PasswordMatch::Yes);

    EXPECT_EQ(value(master, QStringLiteral("select list(CODIGO) from REPRES")).toString(), QStringLiteral("1,2"));
    EXPECT_EQ(count(master, QStringLiteral("VENDEDOR")), 1);
    const QString sellerPassword = value(master, QStringLiteral("select SENHA from VENDEDOR where CODIGO = 3")).toString();
    EXPECT_TRUE(isRemotePasswordHash(sellerPassword));
    EXPECT_TRUE(remotePasswordMatches(sellerPassword, QStringLiteral("VEN3")));
    EXPECT_FALSE(remotePasswordMatches(sellerPassword, QStringLiteral("ven3")));
    EXPECT_EQ(value(master, QStringLiteral("select COMPLEMENTO from VENDEDOR")).toString(), QStringLiteral(".."));
    // Clients, orders and the catalogue are not touched.
    EXPECT_EQ(count(dm->DalmorQuib, QStringLiteral("CLIENTE")), 3);
    EXPECT_EQ(count(master, QStringLiteral("PRODUTO")), 2);
}

TEST_F(ExternalUpdateTest, InitialLoadChangesNothingWhenTheServerOrTheReplicaFails)
{
    TServerMethods1Client proxy(connection);
    InitialLoad load(*dm, proxy);
    const std::map<QString, QByteArray> before = tableDigests(*dm);
    for (int call : {1, 2}) {
        ASSERT_TRUE(start({QStringLiteral("--die-at"), QString::number(call)})) << central.startError().toStdString();
        const QStringList failures = load.run(QStringLiteral("admin1"));
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.first().startsWith(call == 1 ? QStringLiteral("ERRO - ATUALIZAÇÃO DOS DADOS DOS FORNECEDORES")
                                                          : QStringLiteral("ERRO - ATUALIZAÇÃO DOS DADOS DOS VENDEDORES")))
            << failures.first().toStdString();
        EXPECT_EQ(tableDigests(*dm), before) << call;
        central.stop();
    }
    replicaServer.stop();
    ASSERT_TRUE(start()) << central.startError().toStdString();
    EXPECT_EQ(load.run(QStringLiteral("admin1")), QStringList{replicaFailureMessage()});
    EXPECT_EQ(tableDigests(*dm), before);

    EXPECT_FALSE(InitialLoad::passwordRefusal(QString(), QString()).isEmpty());
    EXPECT_FALSE(InitialLoad::passwordRefusal(QStringLiteral("A"), QStringLiteral("B")).isEmpty());
    EXPECT_TRUE(InitialLoad::passwordRefusal(QStringLiteral("A"), QStringLiteral("A")).isEmpty());
}

TEST_F(ExternalUpdateTest, TheWindowChecksThePasswordThenRunsTheUpdateOnTheConfiguredServer)
{
    ASSERT_TRUE(start()) << central.startError().toStdString();
    QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    settings.setValue(QStringLiteral("Servidor/Endereco"), QStringLiteral("127.0.0.1"));
    Statement(dm->DalmorQuibTransFB, QStringLiteral("update USUARIO set NUMPOR = ?")).exec({central.port()});
    testing::NoticeCatcher catcher;
    QStringList asked;
    setQuestionHandler([&asked](const QString &text, bool) {
        asked << text;
        return Answer::Yes;
    });
    {
        TRepForDet105 window(*dm);
        window.Conexao = &connection;
        window.show();
        window.CodVen->setText(QStringLiteral("3"));
        window.Senha->setText(QStringLiteral("GERAL"));
        window.DataInicial()->setText(kStart);
        window.SpeedButton1->click();
        EXPECT_EQ(count(dm->DalmorQuib, QStringLiteral("CLIENTE")), 3);
        EXPECT_TRUE(central.requests().isEmpty()) << "a wrong password asks nothing of the server";

        window.Senha->setText(QStringLiteral("VEN33"));
        window.SpeedButton1->click();
        EXPECT_EQ(count(dm->DalmorQuib, QStringLiteral("CLIENTE")), 3);

        // Stored in capitals before passwords compared exactly: it opens typed in small letters.
        window.Senha->setText(QStringLiteral("ven3"));
        window.SpeedButton1->click();
        EXPECT_EQ(window.SpeedButton1->text(), QStringLiteral("ATUALIZAR"));
        EXPECT_TRUE(window.Esconde->isVisible());
    }
    setQuestionHandler({});
    EXPECT_EQ(asked, (QStringList{unsentOrdersQuestion({500}), ExternalUpdate::unsentClientsQuestion({1, 2})}));
    settings.remove(QStringLiteral("Servidor"));
    ASSERT_EQ(catcher.notices.size(), 3);
    EXPECT_EQ(catcher.notices[0], ExternalUpdate::invalidPasswordMessage());
    EXPECT_EQ(catcher.notices[1], ExternalUpdate::invalidPasswordMessage());
    EXPECT_EQ(catcher.notices[2], closingOf(2, 0, 0, 0));
    EXPECT_EQ(value(dm->DalmorQuib, QStringLiteral("select list(CODIGO) from (select CODIGO from CLIENTE order by 1)")).toString(),
              QStringLiteral("3,10,11"));
}

TEST_F(ExternalUpdateTest, ADoubleClickOnTheCodeShowsTheKeyboardUnderATallerBar)
{
    TRepForDet105 window(*dm);
    window.show();
    QTest::mouseDClick(window.CodVen, Qt::LeftButton);
    ASSERT_EQ(window.TecOri, 1);
    EXPECT_EQ(window.TelaTop->height(), window.TelaTopHeightSalva + 150);
    window.EscondeTeclado();
    EXPECT_EQ(window.TecOri, 0);
    EXPECT_EQ(window.TelaTop->height(), window.TelaTopHeightSalva) << "the saved height, not the design's";
}

TEST_F(ExternalUpdateTest, EscInTheStartDateGoesBackToThePasswordAndTheWindowStays)
{
    TRepForDet105 window(*dm);
    window.show();
    QCoreApplication::processEvents(); // its first activation puts the focus on the code
    window.DataInicial()->setFocus();
    QTest::keyClick(window.DataInicial(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.focusWidget(), window.Senha);
    // Esc in the password goes back to the code, and there it closes the window.
    QTest::keyClick(window.Senha, Qt::Key_Escape);
    EXPECT_EQ(window.focusWidget(), window.CodVen);
    EXPECT_TRUE(window.isVisible());
}

TEST(ReplicaLink, TheFileJoinsTheFolderWithItsOwnSeparator)
{
    EXPECT_EQ(replicaDatabasePath(QStringLiteral("C:\\Dados")), QStringLiteral("C:\\Dados\\DALMORQUIBTRANS_FB.FDB"));
    EXPECT_EQ(replicaDatabasePath(QStringLiteral("C:\\Dados\\")), QStringLiteral("C:\\Dados\\\\DALMORQUIBTRANS_FB.FDB"));
    EXPECT_EQ(replicaDatabasePath(QStringLiteral("/srv/dados")), QStringLiteral("/srv/dados/DALMORQUIBTRANS_FB.FDB"));
    EXPECT_EQ(replicaDatabasePath(QString()), QStringLiteral("\\DALMORQUIBTRANS_FB.FDB"));
    EXPECT_EQ(ExternalUpdate::serverCode(QStringLiteral("07")), QStringLiteral("07"));
    for (const QString &code : {QString(), QStringLiteral("0"), QStringLiteral("AB")})
        EXPECT_EQ(ExternalUpdate::serverCode(code), QString());
}

} // namespace
} // namespace repquib
