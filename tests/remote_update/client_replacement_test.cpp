// The received clients replace local ones by code and by CNPJ/CPF, the local clients being read
// once per file: the clients the file itself stored are replaced too, numbers compare as the
// engine compares them, and a second file sees the database anew. This computer's unsent orders
// stay on their own client's person whatever the file brings.
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "exchange/client_moves.h"
#include "exchange/remote_update/client_records.h"
#include "exchange/remote_update/update_import.h"
#include "exchange/orders_from_central.h"
#include "orders/central_order_mark.h"
#include "registrations/client_origin.h"
#include "registrations/client_record.h"
#include "tests/client_code_rows.h"
#include "tests/consistency/consistency_check.h"
#include "tests/remote_update/update_records_fixture.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <string>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// A CPF that passes its check digits.
const QString kReplacementCpf = QStringLiteral("529.982.247-25");

QByteArray clientReplacementLine(int codigo, const QString &cgc)
{
    const QVariantMap row =
        filledUpdateRow(QStringLiteral("CLIENTE"), {{"CODIGO", codigo}, {"CGC", cgc}, {"UF", QStringLiteral("RS")}});
    const std::optional<QByteArray> line =
        writeUpdateRecord(clientRecordKind(), [&row](const QString &column) { return row.value(column.toUpper()); });
    EXPECT_TRUE(line.has_value());
    return line.value_or(QByteArray());
}

QString clientReplacementFile(const QTemporaryDir &folder, const QString &name, const QList<QByteArray> &lines)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QByteArray &line : lines)
        file.write(line + "\r\n");
    file.write("999\r\n");
    return path;
}

QList<int> clientReplacementCodes(TDMTab &dm)
{
    Statement codes(dm.DalmorQuib, QStringLiteral("select CODIGO from CLIENTE order by CODIGO"));
    codes.exec();
    QList<int> out;
    while (codes.next())
        out << codes.value(0).toInt();
    return out;
}

void addReplacementClient(TDMTab &dm, int codigo, const QString &cgc)
{
    insertUpdateRow(dm, QStringLiteral("CLIENTE"),
                    filledUpdateRow(QStringLiteral("CLIENTE"), {{"CODIGO", codigo}, {"CGC", cgc}}));
}

TEST(ClientReplacement, AReceivedNumberReplacesTheFirstLocalOrReceivedClientCarryingIt)
{
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    // Stored with trailing blanks, the engine still finds it by the number.
    addReplacementClient(*dm, 40, kReplacementCpf + QStringLiteral("  "));
    addReplacementClient(*dm, 41, kReplacementCpf);
    addReplacementClient(*dm, 42, QStringLiteral("11.222.333/0001-81"));
    QTemporaryDir folder;
    const QString path = clientReplacementFile(folder, QStringLiteral("VEN007.Txt"),
                                               {clientReplacementLine(30, kReplacementCpf),
                                                clientReplacementLine(31, kReplacementCpf),
                                                clientReplacementLine(32, kReplacementCpf),
                                                clientReplacementLine(42, QStringLiteral("11.222.333/0001-81"))});
    const UpdateImportResult result = ImportaAtualizacaoRemota(*dm, path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // 30 takes 40's place, 31 takes 41's, 32 takes 30's; 42 replaces itself and no other.
    EXPECT_EQ(clientReplacementCodes(*dm), (QList<int>{31, 32, 42}));
}

TEST(ClientReplacement, ANumberIsFoundWithoutItsTrailingBlanksAndOneNamingNoClientIsNeverLookedFor)
{
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    // A CNPJ of fourteen digits typed into the wider column names no client with its blanks.
    const QString blanked = QStringLiteral("11222333000181  ");
    addReplacementClient(*dm, 43, blanked);
    addReplacementClient(*dm, 44, QStringLiteral("ISENTO"));
    QTemporaryDir folder;
    const QString path = clientReplacementFile(folder, QStringLiteral("VEN007.Txt"),
                                               {clientReplacementLine(33, blanked),
                                                clientReplacementLine(34, QStringLiteral("11222333000181")),
                                                clientReplacementLine(35, QStringLiteral("11222333000181")),
                                                clientReplacementLine(36, QStringLiteral("ISENTO")),
                                                clientReplacementLine(37, QStringLiteral("ISENTO"))});
    const UpdateImportResult result = ImportaAtualizacaoRemota(*dm, path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // 33 replaces nobody by its number; 34 takes 43's place and 35 takes 33's, both carrying the
    // number without the blanks; "ISENTO" replaces nobody.
    EXPECT_EQ(clientReplacementCodes(*dm), (QList<int>{34, 35, 36, 37, 44}));
}

TEST(ClientReplacement, EachFileReadsTheLocalClientsAgain)
{
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    QTemporaryDir folder;
    ASSERT_TRUE(ImportaAtualizacaoRemota(*dm,
                                         clientReplacementFile(folder, QStringLiteral("A.Txt"),
                                                               {clientReplacementLine(50, kReplacementCpf)}))
                    .ok);
    Statement(dm->DalmorQuib, QStringLiteral("delete from CLIENTE")).exec();
    addReplacementClient(*dm, 60, kReplacementCpf);
    addReplacementClient(*dm, 50, QStringLiteral("000.000.000-00"));

    const UpdateImportResult second = ImportaAtualizacaoRemota(
        *dm, clientReplacementFile(folder, QStringLiteral("B.Txt"), {clientReplacementLine(70, kReplacementCpf)}));
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(clientReplacementCodes(*dm), (QList<int>{50, 70}));
}

QByteArray namedClientLine(int codigo, const QString &cgc, const QString &nome)
{
    const QVariantMap row = filledUpdateRow(QStringLiteral("CLIENTE"),
                                            {{"CODIGO", codigo}, {"CGC", cgc}, {"NOME", nome}, {"UF", QStringLiteral("RS")}});
    return writeUpdateRecord(clientRecordKind(), [&row](const QString &column) { return row.value(column.toUpper()); })
        .value_or(QByteArray());
}

// Imports the file answering Yes to every question, which it keeps.
UpdateImportResult importAnsweringYes(TDMTab &dm, const QString &path, QStringList &questions)
{
    return ImportaAtualizacaoRemota(dm, path, {}, [&questions](const QString &question) {
        questions << question;
        return true;
    });
}

// Each unsent order with the CNPJ/CPF and name of its client, or "-" when its client is gone.
QStringList unsentOrderClients(TDMTab &dm)
{
    Statement orders(dm.DalmorQuib, QStringLiteral("select o.PEDIDO, o.CODIGOCLIENTE, c.CGC, c.NOME from CAPPED o "
                                                   "left join CLIENTE c on c.CODIGO = o.CODIGOCLIENTE "
                                                   "where o.PEDIDOVENDEDOR = 0 order by o.PEDIDO"));
    orders.exec();
    QStringList out;
    while (orders.next())
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(orders.value(0).toInt())
                   .arg(orders.value(1).toInt())
                   .arg(orders.value(2).isNull() ? QStringLiteral("-") : orders.value(2).toString(),
                        orders.value(3).toString());
    return out;
}

TEST(ClientReplacement, UnsentOrdersStayOnTheirOwnClientsPersonOrNothingIsDone)
{
    const QString shopSix = QStringLiteral("11.222.333/0001-81");
    const QString stranger = QStringLiteral("45.678.901/0001-75");
    const QString other = QStringLiteral("000.000.001-91");
    QTemporaryDir folder;
    // Client 20 of the file is local client 5 (the same CPF); the file gives code 6 to a
    // stranger and code 7, a client without orders, to another one.
    const QString path = clientReplacementFile(folder, QStringLiteral("VEN007.Txt"),
                                               {namedClientLine(20, kReplacementCpf, QStringLiteral("LOJA CINCO")),
                                                namedClientLine(6, stranger, QStringLiteral("ESTRANHO")),
                                                namedClientLine(7, other, QStringLiteral("OUTRO"))});
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "Yes" : "No");
        TestDatabases dbs;
        const std::unique_ptr<TDMTab> dm = dbs.dataModule();
        insertUpdateRow(*dm, QStringLiteral("CLIENTE"),
                        filledUpdateRow(QStringLiteral("CLIENTE"),
                                        {{"CODIGO", 5}, {"CGC", kReplacementCpf}, {"NOME", QStringLiteral("LOJA CINCO")}}));
        insertUpdateRow(*dm, QStringLiteral("CLIENTE"),
                        filledUpdateRow(QStringLiteral("CLIENTE"),
                                        {{"CODIGO", 6}, {"CGC", shopSix}, {"NOME", QStringLiteral("LOJA SEIS")}}));
        addReplacementClient(*dm, 7, QStringLiteral("12.345.678/0001-95"));
        for (const auto &[pedido, client] : {std::pair{900, 5}, std::pair{901, 6}, std::pair{902, 6}})
            insertUpdateRow(*dm, QStringLiteral("CAPPED"),
                            {{"PEDIDO", pedido}, {"CODIGOCLIENTE", client}, {"DATAPEDIDO", QDate(2024, 3, 5)},
                             {"PEDIDOVENDEDOR", 0}, {"BORDERO", 0}});
        const QString before = updateTablesSnapshot(*dm);

        QStringList questions;
        const UpdateImportResult result = ImportaAtualizacaoRemota(*dm, path, {}, [&](const QString &question) {
            questions << question;
            return agree;
        });

        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(questions[0].contains(QStringLiteral("CLIENTE 5 - LOJA CINCO PASSA COM O(S) PEDIDO(S) 900 AO CLIENTE 20")))
            << questions[0].toStdString();
        EXPECT_TRUE(questions[0].contains(QStringLiteral("CLIENTE 6 - LOJA SEIS PASSA COM O(S) PEDIDO(S) 901, 902 AO CÓDIGO 21")))
            << questions[0].toStdString();
        if (!agree) {
            EXPECT_FALSE(result.ok);
            EXPECT_TRUE(result.declined);
            EXPECT_EQ(result.error, clientMovesDeclinedMessage());
            EXPECT_EQ(updateTablesSnapshot(*dm), before) << "nothing written";
            continue;
        }
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.moved.size(), 2);
        EXPECT_EQ(unsentOrderClients(*dm),
                  (QStringList{QStringLiteral("900 20 %1 LOJA CINCO").arg(kReplacementCpf),
                               QStringLiteral("901 21 %1 LOJA SEIS").arg(shopSix),
                               QStringLiteral("902 21 %1 LOJA SEIS").arg(shopSix)}));
        // The file's clients are stored as they come; the client without orders is replaced.
        EXPECT_EQ(clientReplacementCodes(*dm), (QList<int>{6, 7, 20, 21}));
        EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = 6")).toString(),
                  QStringLiteral("ESTRANHO"));
        EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select CGC from CLIENTE where CODIGO = 7")).toString(), other);
    }
}

// The rows of a client in every table keyed by a client's code (the orders, what was posted on
// them, its references, contacts, notes, numbers at the manufacturers, commissions), each table's
// rows as sorted texts without the code, so that the rows of two codes compare.
QMap<QString, QStringList> clientKeyedRows(TDMTab &dm, int code)
{
    QMap<QString, QStringList> rows;
    for (const ClientKeyedTable &keyed : mainClientKeyedTables()) {
        const QString table = QString::fromLatin1(keyed.table);
        const TableDef &def = schemaTable(table);
        QString sql = QStringLiteral("select * from %1 where %2 = ?").arg(table, QLatin1String(keyed.column));
        if (keyed.condition)
            sql += QStringLiteral(" and ") + QLatin1String(keyed.condition);
        Statement select(dm.DalmorQuib, sql);
        select.exec({code});
        QStringList texts;
        while (select.next()) {
            QStringList values;
            for (int column = 0; column < static_cast<int>(def.columns.size()); ++column) {
                if (def.columns[static_cast<std::size_t>(column)].name.compare(QLatin1String(keyed.column), Qt::CaseInsensitive) != 0)
                    values << (select.isNull(column) ? QStringLiteral("<nulo>") : select.value(column).toString());
            }
            texts << values.join(QLatin1Char('|'));
        }
        texts.sort();
        if (!texts.isEmpty())
            rows.insert(table, texts);
    }
    return rows;
}

// A row in each table keyed by the client, and two orders of its taken here: one not sent yet,
// in the period of the file, and one sent long before, which the file does not carry, with its
// invoice, commission and instalment.
void addWholeClient(TDMTab &dm, int code, const QString &cgc, const QString &nome, int unsent, int sent)
{
    const auto row = [&dm](const char *table, const QVariantMap &values) {
        insertUpdateRow(dm, QLatin1String(table), filledUpdateRow(QLatin1String(table), values));
    };
    row("CLIENTE", {{"CODIGO", code}, {"CGC", cgc}, {"NOME", nome}});
    row("CAPPED", {{"PEDIDO", unsent}, {"CODIGOCLIENTE", code}, {"DATAPEDIDO", QDate(2024, 3, 5)}, {"PEDIDOVENDEDOR", 0},
                   {"BORDERO", 0}});
    row("CAPPED", {{"PEDIDO", sent}, {"CODIGOCLIENTE", code}, {"DATAPEDIDO", QDate(2023, 6, 1)}, {"PEDIDOVENDEDOR", 0},
                   {"BORDERO", 2}});
    row("NFPED", {{"REP", 7}, {"NF", QStringLiteral("NF%1").arg(sent)}, {"PEDIDO", sent}, {"CODCLI", code}});
    row("COMVEN", {{"PEDIDO", sent}, {"SEQ", 1}, {"CODIGOCLIENTE", code}});
    row("DEBCLI", {{"REPRESENTADA", 7}, {"SEQ", sent}, {"NRPEDIDO", sent}, {"CODCLI", code}});
    for (int seq : {1, 2}) {
        row("CLIBAN", {{"CODCLI", code}, {"SEQ", seq}});
        row("CLIREFCOM", {{"CODCLI", code}, {"SEQ", seq}});
        row("CLISOC", {{"CODCLI", code}, {"SEQ", seq}});
    }
    row("CLICOMFIC", {{"CODCLI", code}});
    row("CLINOTFISELE", {{"CODCLI", code}});
    row("CLIOBS", {{"CODIGO", code}, {"CODREP", 0}});
    row("CLIOBS", {{"CODIGO", code}, {"CODREP", 7}});
    row("CONTATOS", {{"CODIGO", code * 10}, {"ASSOCIA", 1}, {"CODASS", code}});
    row("NUMCLI", {{"CodigoRepres", 7}, {"CodigoCliente", code}});
    row("VENREPCLI", {{"CODVEN", 3}, {"CODREP", 7}, {"CODCLI", code}, {"PERCOM", 4.5}, {"CONCOM", 1}});
}

// A file that brings LOJA CINCO's CPF under code 20 and gives code 6 to a stranger.
QString cpfUnderTwentyStrangerAtSixFile(const QTemporaryDir &folder)
{
    return clientReplacementFile(folder, QStringLiteral("VEN007.Txt"),
                                 {namedClientLine(20, kReplacementCpf, QStringLiteral("LOJA CINCO")),
                                  namedClientLine(6, QStringLiteral("45.678.901/0001-75"), QStringLiteral("ESTRANHO"))});
}

// A client moved by an update moves whole, to the same person of the file or to a free code:
// nothing of it stays on its old code, for the next client given that code to inherit. The
// central office's order of the stranger now holding that code, and the contact of the
// manufacturer of the same number, stay where they are.
TEST(ClientReplacement, AClientMovesWholeWithItsSentOrdersAndEveryRowKeyedByItsCode)
{
    const QString shopSix = QStringLiteral("11.222.333/0001-81");
    QTemporaryDir folder;
    const QString path = cpfUnderTwentyStrangerAtSixFile(folder);
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "Yes" : "No");
        TestDatabases dbs;
        const std::unique_ptr<TDMTab> dm = dbs.dataModule();
        addWholeClient(*dm, 5, kReplacementCpf, QStringLiteral("LOJA CINCO"), 900, 903);
        addWholeClient(*dm, 6, shopSix, QStringLiteral("LOJA SEIS"), 901, 904);
        insertUpdateRow(*dm, QStringLiteral("CAPPED"),
                        filledUpdateRow(QStringLiteral("CAPPED"), {{"PEDIDO", 905}, {"CODIGOCLIENTE", 6},
                                                                   {"DATAPEDIDO", QDate(2023, 6, 1)}}));
        markOrdersFromCentral(dm->DalmorQuib, {905});
        insertUpdateRow(*dm, QStringLiteral("CONTATOS"),
                        filledUpdateRow(QStringLiteral("CONTATOS"), {{"CODIGO", 99}, {"ASSOCIA", 0}, {"CODASS", 6}}));
        const QMap<QString, QStringList> five = clientKeyedRows(*dm, 5), six = clientKeyedRows(*dm, 6);
        const QString before = updateTablesSnapshot(*dm);

        const UpdateImportResult result =
            ImportaAtualizacaoRemota(*dm, path, {}, [agree](const QString &) { return agree; });
        if (!agree) {
            EXPECT_TRUE(result.declined);
            EXPECT_EQ(updateTablesSnapshot(*dm), before);
            EXPECT_EQ(clientKeyedRows(*dm, 5), five);
            EXPECT_EQ(clientKeyedRows(*dm, 6), six);
            continue;
        }
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(clientKeyedRows(*dm, 20), five) << "every row of client 5 is the same person's of the file";
        QMap<QString, QStringList> movedSix = six;
        movedSix[QStringLiteral("CAPPED")].removeIf([](const QString &row) { return row.startsWith(QLatin1String("905|")); });
        EXPECT_EQ(clientKeyedRows(*dm, 21), movedSix) << "every row of client 6 but the central office's order";
        EXPECT_EQ(clientKeyedRows(*dm, 5), (QMap<QString, QStringList>())) << "nothing stays on a code the file drops";
        const QMap<QString, QStringList> stranger = clientKeyedRows(*dm, 6);
        EXPECT_EQ(stranger.keys(), QStringList{QStringLiteral("CAPPED")}) << "nothing of LOJA SEIS is the stranger's";
        EXPECT_EQ(stranger.value(QStringLiteral("CAPPED")).size(), 1);
        EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select CODASS from CONTATOS where CODIGO = 99")).toInt(), 6)
            << "a manufacturer's contact is no client's";
        EXPECT_DOUBLE_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select PERCOM from VENREPCLI where CODCLI = 20")).toDouble(),
                         4.5);
    }
}

// A client of this computer with a row in every table that keeps a client's code, its order sent
// to the central office long ago.
void addClientWithRows(TDMTab &dm, int code, const QString &cgc, const QString &nome, int order)
{
    insertUpdateRow(dm, QStringLiteral("CLIENTE"),
                    filledUpdateRow(QStringLiteral("CLIENTE"), {{"CODIGO", code}, {"CGC", cgc}, {"NOME", nome}}));
    addClientCodeRows(dm, code, order, QDate(2023, 6, 1).addDays(order % 100));
}

// A client whose orders were all sent moves whole too, with its row in every table that keeps a
// client's code (as the databases themselves have them, not as the moves list them): LOJA CINCO
// to the file's client of its CPF, LOJA SEIS, whose code the file gives to a stranger, to the code
// after every code held, past the order a client deleted at code 21 left (with what was posted
// on it), which stays as it is. The master-data database is the central office's copy, which
// keeps LOJA CINCO's rows under its code there, 20, and the stranger's under 6: its rows stay on
// their codes.
TEST(ClientReplacement, AClientWithOnlySentOrdersTakesEveryRowKeptUnderItsCode)
{
    const QString shopSix = QStringLiteral("11.222.333/0001-81");
    QTemporaryDir folder;
    const QString path = cpfUnderTwentyStrangerAtSixFile(folder);
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    const std::vector<ClientCodeColumn> columns = clientCodeColumns(*dm);
    for (const Database database : {Database::Main, Database::MasterData}) {
        EXPECT_TRUE(std::any_of(columns.cbegin(), columns.cend(),
                                [database](const ClientCodeColumn &column) { return column.database == database; }));
    }
    addClientWithRows(*dm, 5, kReplacementCpf, QStringLiteral("LOJA CINCO"), 903);
    addClientWithRows(*dm, 6, shopSix, QStringLiteral("LOJA SEIS"), 904);
    addClientWithRows(*dm, 21, QStringLiteral("22.333.444/0001-81"), QStringLiteral("LOJA EXCLUÍDA"), 905);
    ASSERT_TRUE(ClientRecord(*dm).remove(21));
    allowOrdersKeptByClientDeletion(dbs.folder(), 21);
    for (const ClientCodeColumn &column : columns) {
        if (column.database != Database::MasterData)
            continue;
        QString sql = QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(column.table, column.column);
        QVariantList values{20, 5};
        for (auto mark = column.marks.cbegin(); mark != column.marks.cend(); ++mark) {
            sql += QStringLiteral(" and %1 = ?").arg(mark.key());
            values << mark.value();
        }
        Statement(*column.connection, sql).exec(values);
    }
    ASSERT_EQ(unsentLocalOrders(dm->DalmorQuib), QList<int>()) << "every order was sent";
    std::map<Database, std::map<int, QMap<QString, QStringList>>> before;
    for (const Database database : {Database::Main, Database::MasterData}) {
        for (int code : {5, 6, 20, 21})
            before[database][code] = clientCodeRows(*dm, database, code);
    }
    ASSERT_EQ(before[Database::Main][5].size(), 13);
    ASSERT_FALSE(before[Database::MasterData][6].isEmpty());
    ASSERT_FALSE(before[Database::MasterData][20].isEmpty());

    QStringList questions;
    const UpdateImportResult result = importAnsweringYes(*dm, path, questions);

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const std::vector<ClientMove> moves{{5, QStringLiteral("LOJA CINCO"), {903}, ClientMove::Kind::ToSamePerson, 20},
                                        {6, QStringLiteral("LOJA SEIS"), {904}, ClientMove::Kind::ToFreeCode, 22, false,
                                         QStringLiteral("ESTRANHO")}};
    EXPECT_EQ(questions, QStringList{clientMovesQuestion(moves)});
    EXPECT_TRUE(questions.value(0).contains(QStringLiteral(
        "CLIENTE 6 - LOJA SEIS PASSA COM O(S) PEDIDO(S) 904 AO CÓDIGO 22: NA CENTRAL O CÓDIGO 6 É DE OUTRO CLIENTE, ESTRANHO")))
        << "both persons named";
    EXPECT_EQ(result.moved, clientMovesNotes(moves));
    const QMap<QString, QStringList> none;
    EXPECT_EQ(clientCodeRows(*dm, Database::Main, 20), before[Database::Main][5]);
    EXPECT_EQ(clientCodeRows(*dm, Database::Main, 22), before[Database::Main][6]);
    EXPECT_EQ(clientCodeRows(*dm, Database::Main, 5), none) << "nothing stays on a code the file drops";
    EXPECT_EQ(clientCodeRows(*dm, Database::Main, 6), none) << "nothing of LOJA SEIS is the stranger's";
    EXPECT_EQ(clientCodeRows(*dm, Database::Main, 21), before[Database::Main][21]) << "no client's rows stay apart";
    for (int code : {5, 6, 20, 21})
        EXPECT_EQ(clientCodeRows(*dm, Database::MasterData, code), before[Database::MasterData][code]) << code;
    EXPECT_EQ(clientCodeRows(*dm, Database::MasterData, 22), none);
    EXPECT_EQ(clientReplacementCodes(*dm), (QList<int>{6, 20, 22}));
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select NOME || ' ' || CGC from CLIENTE where CODIGO = 22")).toString(),
              QStringLiteral("LOJA SEIS ") + shopSix);
}

// A client without a CPF or CNPJ that the central office renamed is the same client under the
// same code, whatever form its missing number takes on either side: it stays where it is, with
// everything it holds, and nothing is asked.
TEST(ClientReplacement, AClientWithoutATaxNumberRenamedAtTheCentralOfficeStaysTheSameClient)
{
    const struct {
        const char *local;
        const char *received;
    } cases[] = {{"", ""}, {"000.000.000-00", "  .   .   /    -  "}, {"..", "   .   .   -  "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("'") + c.local + "' / '" + c.received + "'");
        QTemporaryDir folder;
        const QString path = clientReplacementFile(
            folder, QStringLiteral("VEN007.Txt"),
            {namedClientLine(5, QString::fromLatin1(c.received), QStringLiteral("LOJA CINCO LTDA"))});
        TestDatabases dbs;
        const std::unique_ptr<TDMTab> dm = dbs.dataModule();
        addClientWithRows(*dm, 5, QString::fromLatin1(c.local), QStringLiteral("LOJA CINCO"), 903);
        const QMap<QString, QStringList> five = clientCodeRows(*dm, Database::Main, 5);

        QStringList questions;
        const UpdateImportResult result = importAnsweringYes(*dm, path, questions);

        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_TRUE(questions.isEmpty()) << questions.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(result.moved.isEmpty());
        EXPECT_EQ(clientReplacementCodes(*dm), QList<int>{5});
        EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = 5")).toString(),
                  QStringLiteral("LOJA CINCO LTDA"));
        EXPECT_EQ(clientCodeRows(*dm, Database::Main, 5), five);
    }
}

// Clients typed here, without a CPF or CNPJ, are this computer's own: when the file brings
// another person under the code of each, neither is taken for her. Each moves to a free code with
// its registration (the second holds nothing else), the question naming both persons, and nothing
// of either joins the file's client.
TEST(ClientReplacement, ClientsTypedHereWithoutATaxNumberAreNeverTakenForTheFilesClientOfTheirCode)
{
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    ClientRecord record(*dm);
    const int withOrder = record.insert({{QStringLiteral("NOME"), QStringLiteral("BAZAR DA ESQUINA")},
                                         {QStringLiteral("CGC"), QStringLiteral("00.000.000/0000-00")}});
    const int bare = record.insert({{QStringLiteral("NOME"), QStringLiteral("ARMARINHO SÃO JOSÉ")},
                                    {QStringLiteral("CGC"), QStringLiteral("000.000.000-00")}});
    ASSERT_EQ((QList<int>{withOrder, bare}), (QList<int>{1, 2}));
    addClientCodeRows(*dm, withOrder, 903, QDate(2023, 6, 1));
    const QMap<QString, QStringList> rows = clientCodeRows(*dm, Database::Main, withOrder);
    const std::optional<QVariantMap> bareClient = record.read(bare);
    ASSERT_TRUE(bareClient);
    QTemporaryDir folder;
    const QString path = clientReplacementFile(
        folder, QStringLiteral("VEN007.Txt"),
        {namedClientLine(withOrder, QString(), QStringLiteral("OUTRA PESSOA")),
         namedClientLine(bare, QStringLiteral("  .   .   /    -  "), QStringLiteral("MAIS OUTRA PESSOA"))});

    QStringList questions;
    const UpdateImportResult result = importAnsweringYes(*dm, path, questions);

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const std::vector<ClientMove> moves{
        {withOrder, QStringLiteral("BAZAR DA ESQUINA"), {903}, ClientMove::Kind::ToFreeCode, 3, false,
         QStringLiteral("OUTRA PESSOA")},
        {bare, QStringLiteral("ARMARINHO SÃO JOSÉ"), {}, ClientMove::Kind::ToFreeCode, 4, false,
         QStringLiteral("MAIS OUTRA PESSOA")}};
    EXPECT_EQ(questions, QStringList{clientMovesQuestion(moves)});
    EXPECT_EQ(result.moved, clientMovesNotes(moves));
    EXPECT_EQ(clientCodeRows(*dm, Database::Main, 3), rows);
    EXPECT_EQ(clientCodeRows(*dm, Database::Main, withOrder), (QMap<QString, QStringList>())) << "nothing joins her";
    EXPECT_EQ(clientReplacementCodes(*dm), (QList<int>{1, 2, 3, 4}));
    QVariantMap moved = record.read(4).value_or(QVariantMap());
    moved.remove(QStringLiteral("CODIGO"));
    QVariantMap kept = *bareClient;
    kept.remove(QStringLiteral("CODIGO"));
    EXPECT_EQ(moved, kept) << "the registration typed here, whole";
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), {bare}).toString(),
              QStringLiteral("MAIS OUTRA PESSOA"));
}

// A client without a CPF or CNPJ that a pull kept, the server lacking it, meets the update file's
// client of its code: under another name she is another person, and it moves whole to a free code;
// under its own name (the file carrying what its code page lacks as "?") it is the same client.
TEST(ClientReplacement, AClientAPullKeptIsTheFilesClientOfItsCodeOnlyUnderItsName)
{
    const struct {
        const char *name;
        const char *received;
        bool moves;
    } cases[] = {{"another person", "OUTRA PESSOA TRINTA", true},
                 {"the same client", "東京 CLIENTE SUMIDO", false},
                 {"the same client, its name in small letters", "?? cliente sumido ", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabases dbs;
        const std::unique_ptr<TDMTab> dm = dbs.dataModule();
        const QString name = QStringLiteral("東京 CLIENTE SUMIDO");
        addClientWithRows(*dm, 30, QString(), name, 903);
        markClientsKeptAbsent(dm->DalmorQuib, {30});
        const QMap<QString, QStringList> rows = clientCodeRows(*dm, Database::Main, 30);
        QTemporaryDir folder;
        const QString path = clientReplacementFile(folder, QStringLiteral("VEN007.Txt"),
                                                   {namedClientLine(30, QString(), QString::fromUtf8(c.received))});

        QStringList questions;
        const UpdateImportResult result = importAnsweringYes(*dm, path, questions);

        ASSERT_TRUE(result.ok) << result.error.toStdString();
        if (c.moves) {
            const std::vector<ClientMove> moves{
                {30, name, {903}, ClientMove::Kind::ToFreeCode, 31, false, QStringLiteral("OUTRA PESSOA TRINTA")}};
            EXPECT_EQ(questions, QStringList{clientMovesQuestion(moves)});
            EXPECT_EQ(clientCodeRows(*dm, Database::Main, 31), rows);
            EXPECT_EQ(clientReplacementCodes(*dm), (QList<int>{30, 31}));
        } else {
            EXPECT_TRUE(questions.isEmpty()) << questions.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(result.moved.isEmpty());
            EXPECT_EQ(clientCodeRows(*dm, Database::Main, 30), rows);
            EXPECT_EQ(clientReplacementCodes(*dm), QList<int>{30});
        }
    }
}

// Rows no client holds any more (left under its code by a deletion of an older version) go to a
// free code before the file's client of that code, another person, is stored: none of them joins
// that person.
TEST(ClientReplacement, RowsNoClientHoldsUnderACodeTheFileBringsMoveToAFreeCodeFirst)
{
    QTemporaryDir folder;
    const QString path = clientReplacementFile(folder, QStringLiteral("VEN007.Txt"),
                                               {namedClientLine(6, QStringLiteral("45.678.901/0001-75"), QStringLiteral("ESTRANHO"))});
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    addClientCodeRows(*dm, 6, 906, QDate(2023, 6, 1));
    const QMap<QString, QStringList> six = clientCodeRows(*dm, Database::Main, 6);

    QStringList questions;
    const UpdateImportResult result = importAnsweringYes(*dm, path, questions);

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const std::vector<ClientMove> moves{
        {6, QStringLiteral("(SEM CADASTRO)"), {906}, ClientMove::Kind::ToFreeCode, 7, true, QStringLiteral("ESTRANHO")}};
    EXPECT_EQ(questions, QStringList{clientMovesQuestion(moves)});
    EXPECT_EQ(result.moved, QStringList{QStringLiteral("REGISTROS SEM CLIENTE DO CÓDIGO 6 PASSAM COM O(S) PEDIDO(S) 906 AO "
                                                       "CÓDIGO 7, CADASTRADO COMO (SEM CADASTRO): NA CENTRAL O CÓDIGO 6 É "
                                                       "DE OUTRO CLIENTE, ESTRANHO")});
    EXPECT_EQ(clientCodeRows(*dm, Database::Main, 7), six);
    EXPECT_EQ(clientCodeRows(*dm, Database::Main, 6), (QMap<QString, QStringList>())) << "nothing of them is the stranger's";
    EXPECT_EQ(clientReplacementCodes(*dm), (QList<int>{6, 7})) << "the rows moved have a registration";
    EXPECT_EQ(firstValue(dm->DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = 7")).toString(),
              QStringLiteral("(SEM CADASTRO)"));
}

// The file gives each of two clients the other's code: each takes its own rows to its new code,
// none of them mixed with the other's.
TEST(ClientReplacement, TwoClientsWhoseCodesTheFileSwapsTakeEachItsOwnRows)
{
    const QString shopTwenty = QStringLiteral("11.222.333/0001-81");
    QTemporaryDir folder;
    const QString path = clientReplacementFile(folder, QStringLiteral("VEN007.Txt"),
                                               {namedClientLine(20, kReplacementCpf, QStringLiteral("LOJA CINCO")),
                                                namedClientLine(5, shopTwenty, QStringLiteral("LOJA VINTE"))});
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    addClientWithRows(*dm, 5, kReplacementCpf, QStringLiteral("LOJA CINCO"), 903);
    addClientWithRows(*dm, 20, shopTwenty, QStringLiteral("LOJA VINTE"), 904);
    const QMap<QString, QStringList> five = clientCodeRows(*dm, Database::Main, 5);
    const QMap<QString, QStringList> twenty = clientCodeRows(*dm, Database::Main, 20);

    QStringList questions;
    const UpdateImportResult result = importAnsweringYes(*dm, path, questions);

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.moved, clientMovesNotes({{5, QStringLiteral("LOJA CINCO"), {903}, ClientMove::Kind::ToSamePerson, 20},
                                              {20, QStringLiteral("LOJA VINTE"), {904}, ClientMove::Kind::ToSamePerson, 5}}));
    EXPECT_EQ(clientCodeRows(*dm, Database::Main, 20), five);
    EXPECT_EQ(clientCodeRows(*dm, Database::Main, 5), twenty);
}

// The file carries one person under two codes: the store keeps the second, and the order of that
// person taken here goes there, with the whole client.
TEST(ClientReplacement, APersonTheFileCarriesTwiceTakesTheOrderUnderTheCodeThatStays)
{
    QTemporaryDir folder;
    const QString path = clientReplacementFile(folder, QStringLiteral("VEN007.Txt"),
                                               {namedClientLine(20, kReplacementCpf, QStringLiteral("LOJA CINCO")),
                                                namedClientLine(30, kReplacementCpf, QStringLiteral("LOJA CINCO"))});
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    addWholeClient(*dm, 5, kReplacementCpf, QStringLiteral("LOJA CINCO"), 900, 903);
    const QMap<QString, QStringList> five = clientKeyedRows(*dm, 5);
    QStringList questions;
    const UpdateImportResult result = importAnsweringYes(*dm, path, questions);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("CLIENTE 5 - LOJA CINCO PASSA COM O(S) PEDIDO(S) 900, 903 AO CLIENTE 30 ")))
        << questions[0].toStdString();
    EXPECT_EQ(result.moved, QStringList{clientMovesNotes({{5, QStringLiteral("LOJA CINCO"), {900, 903},
                                                           ClientMove::Kind::ToSamePerson, 30}})});
    EXPECT_EQ(unsentOrderClients(*dm), (QStringList{QStringLiteral("900 30 %1 LOJA CINCO").arg(kReplacementCpf),
                                                    QStringLiteral("903 30 %1 LOJA CINCO").arg(kReplacementCpf)}));
    EXPECT_EQ(clientReplacementCodes(*dm), QList<int>{30});
    EXPECT_EQ(clientKeyedRows(*dm, 30), five);
}

// Whatever takes the client of an unsent order away while the update is stored (here a rule of
// the database that no plan of the moves foresees), the whole file is refused, naming the order,
// and nothing changes.
TEST(ClientReplacement, AnUpdateThatWouldLeaveAnUnsentOrderWithoutItsClientIsRefusedWhole)
{
    QTemporaryDir folder;
    const QString path = clientReplacementFile(
        folder, QStringLiteral("VEN007.Txt"), {namedClientLine(30, QStringLiteral("45.678.901/0001-75"), QStringLiteral("OUTRA"))});
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    addWholeClient(*dm, 5, kReplacementCpf, QStringLiteral("LOJA CINCO"), 900, 903);
    {
        FbTransaction ddl(dm->DalmorQuib);
        Statement(dm->DalmorQuib, QStringLiteral("create trigger CLIENTE_LEVA_CINCO for CLIENTE after insert as "
                                                 "begin delete from CLIENTE where CODIGO = 5; end"))
            .exec();
        ddl.commit();
    }
    const QString before = updateTablesSnapshot(*dm);
    const QMap<QString, QStringList> five = clientKeyedRows(*dm, 5);

    const UpdateImportResult result = ImportaAtualizacaoRemota(*dm, path, {}, [](const QString &) { return true; });

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.declined);
    EXPECT_TRUE(result.error.endsWith(QStringLiteral("O(S) PEDIDO(S) 900 DESTE COMPUTADOR, AINDA NÃO ENVIADO(S) PARA A "
                                                     "CENTRAL, FICARIA(M) SEM CLIENTE")))
        << result.error.toStdString();
    EXPECT_TRUE(result.error.startsWith(path)) << "the file is named";
    EXPECT_EQ(updateTablesSnapshot(*dm), before);
    EXPECT_EQ(clientKeyedRows(*dm, 5), five);
}

} // namespace
