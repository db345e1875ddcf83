// The clients and orders of a sales person's update file: written at the central office from
// its tables, imported on the sales person's computer in one transaction.
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/client_insert.h"
#include "exchange/central_order_search.h"
#include "exchange/order_header_insert.h"
#include "exchange/orders_from_central.h"
#include "exchange/remote_update/update_import.h"
#include "exchange/remote_update/update_line.h"
#include "orders/central_order_mark.h"
#include "tests/remote_update/update_records_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace repquib;
using namespace repquib::testing;

namespace {

QList<QByteArray> fileLines(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeLast();
    for (QByteArray &line : lines)
        line.chop(1); // CR
    return lines;
}

void putLines(const QString &path, const QList<QByteArray> &lines)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray &line : lines)
        file.write(line + "\r\n");
}

// The line with field number `field` replaced.
QByteArray withField(const QByteArray &line, int field, const QByteArray &text)
{
    QList<QByteArray> parts = line.split(kUpdateSeparator);
    parts[field] = text;
    return parts.join(kUpdateSeparator);
}

int rowCount(TDMTab &dm, const QString &table)
{
    return scalar(dm.DalmorQuib, QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

class UpdateRecordsTest : public ::testing::Test {
protected:
    // The sales person's computer has the client of the central office's orders from an earlier
    // update: the orders of it that a test puts here are of a client it holds.
    UpdateRecordsTest() { registerUpdateOrdersClient(*dm); }

    static void SetUpTestSuite()
    {
        s_central = std::make_unique<TestDatabases>();
        s_centralDm = s_central->dataModule();
        fillUpdateCentralOffice(*s_centralDm);
        s_folder = std::make_unique<QTemporaryDir>();
        s_file = writeSalesPersonUpdateFile(*s_centralDm, s_folder->filePath(QStringLiteral("VEN007.Txt")), 7);
    }
    static void TearDownTestSuite()
    {
        s_centralDm.reset();
        s_central.reset();
        s_folder.reset();
    }

    UpdateImportResult import(const QString &path, bool answer = true)
    {
        const UpdateImportResult result = ImportaAtualizacaoRemota(*dm, path, {}, [this, answer](const QString &q) {
            questions << q;
            return answer;
        });
        if (result.ok)
            receivedTypedOrder();
        return result;
    }
    // The file brought the central office's order typed by its total: it stays so here, under the
    // central office's number or, where an order of this computer holds that number, under the one
    // it was given.
    void receivedTypedOrder()
    {
        Statement orders(dm->DalmorQuib, QStringLiteral("select PEDIDO from CAPPED"));
        orders.exec();
        QList<int> received;
        while (orders.next()) {
            const int pedido = orders.value(0).toInt();
            if (isOrderFromCentral(dm->DalmorQuib, pedido) && centralNumberOf(dm->DalmorQuib, pedido) == kUpdateTypedOrder)
                received << pedido;
        }
        orders.close();
        for (const int pedido : received)
            allowOrderTypedByItsTotal(dbs.folder(), pedido);
    }
    // An order of this computer typed by its total: its header alone, every column filled.
    void addTypedOrder(const QVariantMap &values)
    {
        insertUpdateRow(*dm, QStringLiteral("CAPPED"), filledUpdateRow(QStringLiteral("CAPPED"), values));
        allowOrderTypedByItsTotal(dbs.folder(), values.value(QStringLiteral("PEDIDO")).toInt());
    }
    // The central office's file with its lines changed.
    QString changedFile(const std::function<void(QList<QByteArray> &lines)> &change)
    {
        QList<QByteArray> lines = fileLines(s_file);
        change(lines);
        const QString path = folder.filePath(QStringLiteral("VEN007.Txt"));
        putLines(path, lines);
        return path;
    }
    static qsizetype lineOf(const QList<QByteArray> &lines, const QByteArray &start)
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(start))
                return i;
        }
        ADD_FAILURE() << "no line " << start.constData();
        return 0;
    }

    static inline std::unique_ptr<TestDatabases> s_central;
    static inline std::unique_ptr<TDMTab> s_centralDm;
    static inline std::unique_ptr<QTemporaryDir> s_folder;
    static inline QString s_file;

    QTemporaryDir folder;
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    QStringList questions;
};

TEST_F(UpdateRecordsTest, TheFileCarriesTheSalesPersonsClientsAndOrdersInRecordOrder)
{
    QList<QByteArray> codes;
    for (const QByteArray &line : fileLines(s_file))
        codes << (line.startsWith("006DATA") ? line : line.left(3));
    // Client 5's remark and references hold the mark of an empty text, as the client window
    // stores them: a line each. 507's two items of one product and colour: their discounts go
    // once, after the first.
    const QList<QByteArray> expected{"001", "LCO", "LRE", "LRE", "LRE", "LOB", "LOB", "001", "001", "LCO", "LRE", "LOB",
                                     "006DATA01/03/202431/03/2024",
                                     "006", "OBS", "OBS", "OBS", "008", "008", "007", "088", "088", "007", "088", "007", "088",
                                     "006", "007", "006", "006", "007", "088", "088", "007", "999"};
    EXPECT_EQ(codes, expected);

    const QList<QByteArray> lines = fileLines(s_file);
    EXPECT_EQ(UpdateRecordLine(lines.at(lineOf(lines, "006\xA6" "501"))).field(2), QByteArray("39"));
    const UpdateRecordLine header503(lines.at(lineOf(lines, "006\xA6" "503")));
    EXPECT_EQ(header503.fieldCount(), 56);
    EXPECT_EQ(header503.field(2), QByteArray("0")) << "the manufacturer's number travels as a whole number, 0 otherwise";
    EXPECT_EQ(header503.field(53), QByteArray(".")) << "an empty DATAPROGRAMACAO";
    const UpdateRecordLine item(lines.at(lineOf(lines, "007")));
    EXPECT_EQ(item.fieldCount(), 36);
    EXPECT_EQ(item.field(30), QByteArray(".")) << "an empty T15";
    EXPECT_EQ(UpdateRecordLine(lines.at(0)).fieldCount(), 56);
}

TEST_F(UpdateRecordsTest, AFileImportsIntoASecondDatabaseSetRowForRow)
{
    // What the sales person's computer held: an older copy of client 1 and of order 501 (with an
    // item the central office no longer has), a client of another code with client 2's CNPJ, a
    // sent order and an unsent order of the period, and an order of April. The sent order, which
    // the file does not bring back, stays.
    insertUpdateRow(*dm, QStringLiteral("CLIENTE"),
                    filledUpdateRow(QStringLiteral("CLIENTE"), {{"CODIGO", 1}, {"NOME", QStringLiteral("ANTIGO")}}));
    insertUpdateRow(*dm, QStringLiteral("CLIENTE"),
                    filledUpdateRow(QStringLiteral("CLIENTE"), {{"CODIGO", 9}, {"CGC", QStringLiteral("11.222.333/0001-81")}}));
    insertUpdateRow(*dm, QStringLiteral("CAPPED"),
                    filledUpdateRow(QStringLiteral("CAPPED"), {{"PEDIDO", 501}, {"DATAPEDIDO", QDate(2024, 2, 1)}}));
    insertUpdateRow(*dm, QStringLiteral("IMPPED"),
                    filledUpdateRow(QStringLiteral("IMPPED"), {{"PEDIDO", 501}, {"PRODUTO", QStringLiteral("VELHO")}}));
    insertUpdateRow(*dm, QStringLiteral("PERMUL"),
                    {{"PEDIDO", 501}, {"ITEM", 9}, {"PRODUTO", "VELHO"}, {"COR", "*"}, {"SEQ", 1}, {"PERCENTUAL", 1}});
    for (const auto &[pedido, bordero] : {std::pair{600, 2}, std::pair{601, 0}})
        addTypedOrder({{"PEDIDO", pedido}, {"DATAPEDIDO", QDate(2024, 3, 20)}, {"BORDERO", bordero}, {"PEDIDOVENDEDOR", 0}});
    addTypedOrder({{"PEDIDO", 700}, {"DATAPEDIDO", QDate(2024, 4, 2)}});

    const UpdateImportResult result = import(s_file);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.dropped, QStringList()) << "nothing left out, the discounts of 507 neither";
    EXPECT_EQ(result.clients, 3);
    EXPECT_EQ(result.orders, 4);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.value(0).contains(QStringLiteral(": 601\n"))) << questions.value(0).toStdString();

    TDMTab &central = *s_centralDm;
    EXPECT_EQ(withoutColumns(updateTableRows(*dm, QStringLiteral("CLIENTE")), {QStringLiteral("SELECIONADO")}),
              withoutColumns(updateTableRows(central, QStringLiteral("CLIENTE"), QStringLiteral("where CODIGO in (1, 2, 5)")),
                             {QStringLiteral("SELECIONADO")}))
        << "client 9 went with client 2's CNPJ";
    const QString sent = QStringLiteral("where PEDIDO between 501 and 503 or PEDIDO = 507");
    std::vector<QVariantMap> headers = updateTableRows(central, QStringLiteral("CAPPED"), sent);
    ASSERT_EQ(headers.size(), 4u);
    headers[2].insert(QStringLiteral("PEDIDOREP"), QStringLiteral("0")); // 503's "A-17" is no number
    // A remark travels as its lines: an order without any has an empty one.
    for (QVariantMap &header : headers) {
        if (header.value(QStringLiteral("OBSERVACAO")).isNull())
            header.insert(QStringLiteral("OBSERVACAO"), QByteArray());
    }
    EXPECT_EQ(updateTableRows(*dm, QStringLiteral("CAPPED"), QStringLiteral("where PEDIDO < 600")), headers);
    EXPECT_EQ(rowCount(*dm, QStringLiteral("CAPPED")), 6) << "the sent order and the April order stay";
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select BORDERO from CAPPED where PEDIDO = 600")), QVariant(2));
    EXPECT_EQ(result.placed, QStringList{QStringLiteral("PEDIDO 600 DESTE COMPUTADOR, ENVIADO PARA A CENTRAL, FICA COMO "
                                                        "ESTÁ: A ATUALIZAÇÃO AINDA NÃO O TRAZ DE VOLTA")});
    // An item's discount in value per piece does not travel: 502's and 507's unit prices lie below
    // what their typed prices give (1.032,1234 less 31,5 % with its IPI and ST is 1.450,1333 a
    // piece for 1.010,1234 sent), and the difference is made whole as their discount in value
    // (440,0099 on 502); 501 has a posting and keeps what it came with.
    EXPECT_EQ(withoutColumns(updateTableRows(*dm, QStringLiteral("IMPPED")), {QStringLiteral("VALDES")}),
              withoutColumns(updateTableRows(central, QStringLiteral("IMPPED"), sent), {QStringLiteral("VALDES")}));
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select VALDES from IMPPED where PEDIDO = 502")).toDouble(), 440.0099);
    EXPECT_EQ(updateTableRows(*dm, QStringLiteral("PERMUL")), updateTableRows(central, QStringLiteral("PERMUL"), sent));
    EXPECT_EQ(updateTableRows(*dm, QStringLiteral("PERMULFIN")),
              updateTableRows(central, QStringLiteral("PERMULFIN"), sent));
    // The received orders are the central office's: none of them is this computer's to send.
    EXPECT_EQ(updateTableRows(*dm, QStringLiteral("PEDCEN")),
              (std::vector<QVariantMap>{{{"PEDIDO", 501}}, {{"PEDIDO", 502}}, {{"PEDIDO", 503}}, {{"PEDIDO", 507}}}));
}

// What the central office holds as nothing arrives as nothing, not as a placeholder of the file:
// a client's remark and references holding the mark of an empty text (".." as the client window
// stores one, or "."), which the file carries as a line each, arrive as that mark and not as a
// line the client window would show, and an order without a cascade of discounts and an item
// without a discount text, which the file carries as ".", arrive without one.
TEST_F(UpdateRecordsTest, TheMarksOfNothingArriveAsNothing)
{
    const QString path = changedFile([](QList<QByteArray> &lines) {
        const qsizetype client = lineOf(lines, "001");
        while (lines.at(client + 1).left(3) != "001")
            lines.removeAt(client + 1);
        lines.insert(client + 1, QByteArray("LCO") + kUpdateSeparator + "..");
        lines.insert(client + 2, QByteArray("LRE") + kUpdateSeparator + ".");
        lines.insert(client + 3, QByteArray("LOB") + kUpdateSeparator + "..");
        const qsizetype header = lineOf(lines, QByteArray("006") + kUpdateSeparator + "501");
        lines[header] = withField(lines[header], 24, "."); // DESMUL
        const qsizetype item = lineOf(lines, QByteArray("007") + kUpdateSeparator + "501");
        lines[item] = withField(lines[item], 34, "."); // DES
    });

    const UpdateImportResult result = import(path);

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const std::vector<QVariantMap> clients = updateTableRows(*dm, QStringLiteral("CLIENTE"), QStringLiteral("where CODIGO = 1"));
    ASSERT_EQ(clients.size(), 1u);
    for (const auto &[column, mark] : {std::pair{"REFERENCIACOMERCIAL", ".."}, std::pair{"REFERENCIAREPRESENTANTE", "."},
                                       std::pair{"OBSERVACAO", ".."}})
        EXPECT_EQ(QString::fromUtf8(clients.front().value(QLatin1String(column)).toByteArray()), QLatin1String(mark)) << column;
    EXPECT_TRUE(scalar(dm->DalmorQuib, QStringLiteral("select DESMUL from CAPPED where PEDIDO = 501")).isNull());
    const QVariant des = scalar(dm->DalmorQuib, QStringLiteral("select first 1 DES from IMPPED where PEDIDO = 501 order by ITEM"));
    EXPECT_TRUE(des.isNull()) << des.toString().toStdString();
}

// The central office's 502, received before its orders were marked and changed here (its buyer),
// or an order typed here that only looks like it: the file's 502 would replace it, and the user
// keeps it. It stays as it is, and the file's 502 comes beside it under a free number, named.
TEST_F(UpdateRecordsTest, AnUnsentLocalOrderIsKeptUnlessTheUserAgrees)
{
    addTypedOrder({{"PEDIDO", 502}, {"DATAPEDIDO", QDate(2024, 3, 1)}, {"CODIGOVENDEDOR", 7},
                   {"CODIGOCLIENTE", kUpdateOrdersClient}, {"BORDERO", 0}, {"PEDIDOVENDEDOR", 0},
                   {"COMPRADOR", QStringLiteral("LOCAL")}});
    const auto itemsOfTheKept = [this] {
        return firstValue(dm->DalmorQuib, QStringLiteral("select count(*) from IMPPED where PEDIDO = 502")).toInt();
    };
    const int items = itemsOfTheKept();
    const UpdateImportResult result = import(s_file, false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select COMPRADOR from CAPPED where PEDIDO = 502")),
              QVariant(QStringLiteral("LOCAL")));
    EXPECT_EQ(itemsOfTheKept(), items);
    EXPECT_TRUE(result.dropped.isEmpty()) << result.dropped.join('\n').toStdString();
    const int beside = firstValue(dm->DalmorQuib, QStringLiteral("select PEDIDO from PEDCENNUM where NUMEROCENTRAL = 502")).toInt();
    ASSERT_NE(beside, 0) << "the file's 502 is on this computer";
    EXPECT_EQ(result.placed, QStringList{QStringLiteral("PEDIDO 502 DA CENTRAL GRAVADO NESTE COMPUTADOR COMO PEDIDO %1: O "
                                                        "NÚMERO 502 É DO PEDIDO 502 DESTE COMPUTADOR, AINDA NÃO ENVIADO PARA "
                                                        "A CENTRAL")
                                             .arg(beside)});
    EXPECT_EQ(rowCount(*dm, QStringLiteral("CAPPED")), 5) << "the kept 502 and every order of the file";
    // But for the discounts in value per piece, made whole where they did not travel.
    const auto rowsOf = [](TDMTab &tables, const QString &table, int pedido) {
        return withoutColumns(updateTableRows(tables, table, QStringLiteral("where PEDIDO = %1").arg(pedido)),
                              {QStringLiteral("PEDIDO"), QStringLiteral("OBSERVACAO"), QStringLiteral("PEDIDOREP"),
                               QStringLiteral("VALDES")});
    };
    for (const char *table : {"CAPPED", "IMPPED", "PERMUL", "PERMULFIN"})
        EXPECT_EQ(rowsOf(*dm, QLatin1String(table), beside), rowsOf(*s_centralDm, QLatin1String(table), 502)) << table;
}

// An unsent order of this computer outside the period that holds a number the file carries is
// another order than the file's: it stays, unasked, and the file's is stored under the first number
// after every order here and in the file, so named, and known by the central office's number. The
// central office's order of the period the file no longer carries goes without a question.
TEST_F(UpdateRecordsTest, AnOrderOfThisComputerHoldingANumberOfTheFileStaysAndTheFilesTakesAFreeNumber)
{
    // 503 of this computer, dated before the period, not sent: the file carries a 503 too.
    insertUpdateRow(*dm, QStringLiteral("CAPPED"),
                    filledUpdateRow(QStringLiteral("CAPPED"), {{"PEDIDO", 503}, {"DATAPEDIDO", QDate(2024, 2, 10)},
                                                               {"BORDERO", 0}, {"PEDIDOVENDEDOR", 0}}));
    insertUpdateRow(*dm, QStringLiteral("IMPPED"), filledUpdateRow(QStringLiteral("IMPPED"), {{"PEDIDO", 503}}));
    // 610 and 611 came from the central office before the file was made, unsent as far as their
    // columns tell.
    for (const auto &[pedido, date] : {std::pair{610, QDate(2024, 3, 15)}, std::pair{611, QDate(2024, 1, 5)}})
        addTypedOrder({{"PEDIDO", pedido}, {"DATAPEDIDO", date}, {"BORDERO", 0}, {"PEDIDOVENDEDOR", 0}});
    markOrdersFromCentral(dm->DalmorQuib, {610, 611}, QFileInfo(s_file).lastModified().addSecs(-60));
    EXPECT_EQ(unsentLocalOrders(dm->DalmorQuib), (QList<int>{503}));

    const UpdateImportResult result = import(s_file, false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select DATAPEDIDO from CAPPED where PEDIDO = 503")),
              QVariant(QDate(2024, 2, 10)))
        << "kept, with its item";
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select count(*) from IMPPED where PEDIDO = 503")), QVariant(1));
    EXPECT_TRUE(result.dropped.isEmpty()) << result.dropped.join('\n').toStdString();
    EXPECT_EQ(result.placed, QStringList{QStringLiteral("PEDIDO 503 DA CENTRAL GRAVADO NESTE COMPUTADOR COMO PEDIDO 612: O "
                                                        "NÚMERO 503 É DO PEDIDO 503 DESTE COMPUTADOR, AINDA NÃO ENVIADO PARA "
                                                        "A CENTRAL")});
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select list(PEDIDO) from (select PEDIDO from CAPPED order by 1)"))
                  .toString(),
              QStringLiteral("501,502,503,507,611,612"))
        << "501, 502, 507 and the file's 503 received, 503 kept, 611 outside the period";
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select NUMEROCENTRAL from PEDCENNUM where PEDIDO = 612")), QVariant(503));
    // The file's 503 whole under 612: its header and its rows, but the number.
    const auto rowsOf = [](TDMTab &tables, const QString &table, int pedido) {
        return withoutColumns(updateTableRows(tables, table, QStringLiteral("where PEDIDO = %1").arg(pedido)),
                              {QStringLiteral("PEDIDO"), QStringLiteral("OBSERVACAO"), QStringLiteral("PEDIDOREP")});
    };
    for (const char *table : {"CAPPED", "IMPPED", "PERMUL", "PERMULFIN"})
        EXPECT_EQ(rowsOf(*dm, QLatin1String(table), 612), rowsOf(*s_centralDm, QLatin1String(table), 503)) << table;
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select count(*) from CAPPED where PEDIDO = 610")), QVariant(0))
        << "the central office's order of the period went without a question";

    // The send lists of the FTP and cloud-folder windows take only 503, the one order of this
    // computer: the received orders have no sender's number either.
    ListaPedidos lista(colunasEnvioCentral());
    PesquisaPedidos(*dm, lista, pesquisaEnvioCentral({QDate(2024, 1, 1), QDate(2024, 12, 31), 0, 0}));
    ASSERT_EQ(lista.quantidade(), 1);
    EXPECT_EQ(lista.linha(0).PEDIDO, 503);

    // The next update finds the file's 503 by its number at the central office: stored again under
    // 612, this computer's 503 still staying.
    const UpdateImportResult again = import(s_file, false);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select list(PEDIDO) from (select PEDIDO from CAPPED order by 1)"))
                  .toString(),
              QStringLiteral("501,502,503,507,611,612"));
    EXPECT_EQ(again.placed, result.placed);
}

TEST_F(UpdateRecordsTest, OrdersReceivedBeforeTheMarkAreTakenBackUnaskedAndTheOthersAreAskedOneByOne)
{
    // The file was taken before the central office's orders were marked (a database upgraded
    // since, a backup restored): 501, 502, 503 and 507, orders the central office took itself,
    // look like orders of this computer.
    ASSERT_TRUE(import(s_file).ok);
    Statement(dm->DalmorQuib, QStringLiteral("delete from PEDCEN")).exec();
    Statement(dm->DalmorQuib, QStringLiteral("update CAPPED set PEDIDOVENDEDOR = 0, BORDERO = 0")).exec();
    // 502 was changed here since; 520 and 521 were taken here.
    Statement(dm->DalmorQuib, QStringLiteral("update IMPPED set QTDTOTAL = QTDTOTAL + 1 where PEDIDO = 502")).exec();
    for (int pedido : {520, 521})
        addTypedOrder({{"PEDIDO", pedido}, {"DATAPEDIDO", QDate(2024, 3, 9)}, {"BORDERO", 0}, {"PEDIDOVENDEDOR", 0}});
    ASSERT_EQ(unsentLocalOrders(dm->DalmorQuib), (QList<int>{501, 502, 503, 507, 520, 521}));

    QStringList oneByOne;
    for (int pedido : {502, 520, 521})
        oneByOne << unsentOrderQuestion(dm->DalmorQuib, pedido);
    // All of them? No. Then 502: give it up; 520: keep it; 521: give it up.
    QList<bool> answers{false, true, false, true};
    questions.clear();
    const UpdateImportResult result = ImportaAtualizacaoRemota(*dm, s_file, {}, [&](const QString &question) {
        questions << question;
        return !answers.isEmpty() && answers.takeFirst();
    });

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    ASSERT_EQ(questions.size(), 4);
    EXPECT_EQ(questions[0], unsentOrdersQuestion({502, 520, 521})) << "501, 503 and 507 are the central office's own";
    EXPECT_EQ(questions.mid(1), oneByOne);
    EXPECT_TRUE(questions[1].startsWith(QStringLiteral("PEDIDO 502 DE 01/03/2024 - CLIENTE 5 %1, AINDA").arg(kUpdateOrdersClientName)))
        << questions[1].toStdString();
    EXPECT_EQ(unsentLocalOrders(dm->DalmorQuib), (QList<int>{520}));
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select list(PEDIDO) from (select PEDIDO from CAPPED order by 1)"))
                  .toString(),
              QStringLiteral("501,502,503,507,520"));
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select list(PEDIDO) from (select PEDIDO from PEDCEN order by 1)"))
                  .toString(),
              QStringLiteral("501,502,503,507"));
    const QString quantities = QStringLiteral("select list(QTDTOTAL) from (select QTDTOTAL from IMPPED where PEDIDO = 502 "
                                              "order by ITEM)");
    EXPECT_EQ(firstValue(dm->DalmorQuib, quantities), firstValue(s_centralDm->DalmorQuib, quantities))
        << "given up: the central office's 502 took its place";
    EXPECT_TRUE(result.dropped.isEmpty());
}

TEST_F(UpdateRecordsTest, AnAllZeroTaxNumberDeletesNoOtherClient)
{
    for (const auto &[code, cgc] : {std::pair{20, "00.000.000/0000-00"}, std::pair{21, "000.000.000-00"}})
        insertUpdateRow(*dm, QStringLiteral("CLIENTE"),
                        filledUpdateRow(QStringLiteral("CLIENTE"), {{"CODIGO", code}, {"CGC", QString::fromLatin1(cgc)}}));
    for (const QByteArray &cgc : {QByteArray("00.000.000/0000-00"), QByteArray("000.000.000-00"),
                                  QByteArray("   .   .   -  "), QByteArray("  .345.678/0001-95")}) {
        SCOPED_TRACE(cgc.constData());
        const QString path = changedFile([&cgc](QList<QByteArray> &lines) { lines[0] = withField(lines[0], 6, cgc); });
        ASSERT_TRUE(import(path).ok);
        EXPECT_EQ(rowCount(*dm, QStringLiteral("CLIENTE")), 5) << "1, 2 and 5 of the file, 20 and 21 of this computer";
    }
}

TEST_F(UpdateRecordsTest, AFailureWhileStoringRollsTheWholeImportBack)
{
    addTypedOrder({{"PEDIDO", 600}, {"DATAPEDIDO", QDate(2024, 3, 20)}});
    insertUpdateRow(*dm, QStringLiteral("CLIENTE"), filledUpdateRow(QStringLiteral("CLIENTE"), {{"CODIGO", 1}}));
    const QString before = updateTablesSnapshot(*dm);
    // The database fails while the last order is stored, after everything else was written.
    UpdateProgress failing;
    failing.show = [](const QString &, const QString &detail) {
        if (detail.startsWith(QStringLiteral("507 /")))
            throw DbError(QStringLiteral("disco cheio"));
    };
    const UpdateImportResult result = ImportaAtualizacaoRemota(*dm, s_file, failing);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("disco cheio"))) << result.error.toStdString();
    EXPECT_EQ(updateTablesSnapshot(*dm), before);
}

TEST_F(UpdateRecordsTest, APeriodThatIsNotTwoDatesRefusesTheFile)
{
    insertUpdateRow(*dm, QStringLiteral("CLIENTE"), filledUpdateRow(QStringLiteral("CLIENTE"), {{"CODIGO", 1}}));
    const QString before = updateTablesSnapshot(*dm);
    for (const QByteArray &period : {QByteArray("006DATA01/03/202431/02/2024"), QByteArray("006DATA01/03/2024"),
                                     QByteArray("006DATA01/03/202431/03/2024' or 1=1"), QByteArray("006DATA2024-03-012024-03-31")}) {
        SCOPED_TRACE(period.constData());
        const QString path = changedFile([&period](QList<QByteArray> &lines) { lines[lineOf(lines, "006DATA")] = period; });
        const UpdateImportResult result = import(path);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QStringLiteral("linha 13 (registro 006): período dos pedidos inválido")))
            << result.error.toStdString();
        EXPECT_EQ(updateTablesSnapshot(*dm), before);
    }
}

TEST_F(UpdateRecordsTest, LinesEndedByLineFeedAloneReadAsWell)
{
    QFile crlf(s_file);
    ASSERT_TRUE(crlf.open(QIODevice::ReadOnly));
    const QString path = folder.filePath(QStringLiteral("LF.Txt"));
    QFile lf(path);
    ASSERT_TRUE(lf.open(QIODevice::WriteOnly));
    lf.write(crlf.readAll().replace("\r\n", "\n"));
    lf.close();
    const UpdateImportResult result = import(path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(rowCount(*dm, QStringLiteral("CAPPED")), 4);
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select OBSERVACAO from CLIENTE where CODIGO = 1")).toString(),
              QStringLiteral("Entregar só de manhã\r\nLigar antes\r\n"));
}

TEST(SharedInsertStatements, KeepTheirTextsAndFollowTheTablesColumns)
{
    EXPECT_TRUE(clientInsertStatement().startsWith(
        QStringLiteral("insert into CLIENTE values (:Codigo, :Nome, :NomeFan, :DataCadastro, :Ie, :CGC, :Contato,")));
    EXPECT_TRUE(clientInsertStatement().endsWith(QStringLiteral(":Complemento, :ComplementoCob, :ComplementoEnt)")));
    EXPECT_TRUE(orderHeaderInsertStatement().startsWith(QStringLiteral("insert into CapPed values (:Pedido, :PEDIDOREP, ")));
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    const auto upper = [](const QStringList &names) {
        QStringList out;
        for (const QString &name : names)
            out << name.toUpper();
        return out;
    };
    EXPECT_EQ(upper(clientInsertParameters()), databaseColumns(dm->DalmorQuib, QStringLiteral("CLIENTE")));
    EXPECT_EQ(upper(orderHeaderInsertParameters()), databaseColumns(dm->DalmorQuib, QStringLiteral("CAPPED")));

    // A row map, as the remote server's receptions hand it over; what it lacks stays empty.
    insertClientRow(dm->QCli, {{"codigo", 5}, {"Nome", QStringLiteral("Cliente cinco")}, {"CGC", QStringLiteral("1")}});
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = 5")),
              QVariant(QStringLiteral("Cliente cinco")));
    insertOrderHeaderRow(dm->QCapPed, {{"Pedido", 9}, {"PEDIDOREP", QStringLiteral("17")}, {"VALORPEDIDO", 12.5}});
    allowOrderTypedByItsTotal(dbs.folder(), 9); // a header alone, its value typed
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = 9")), QVariant(12.5));
    EXPECT_THROW(insertClientRow(dm->QCli, {{"CODIGO", 6}, {"UF", QStringLiteral("RSX")}}), DbError);
}

} // namespace
