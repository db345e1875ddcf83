// The client row: positional insert, load, update, delete with everything attached.
#include "data/db_error.h"
#include "data/schema.h"
#include "data/statement.h"
#include "registrations/client_record.h"
#include "tests/client_code_rows.h"
#include "tests/consistency/consistency_check.h"
#include "tests/registered_client.h"
#include "tests/registrations/registration_fixture.h"

#include <QDate>

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <thread>

using namespace repquib;
using repquib::testing::allowOrdersKeptByClientDeletion;
using repquib::testing::RegistrationFixture;
using repquib::testing::waitForRunningStatement;

namespace {

// A value for every column but the code, each one different, so a column bound into
// the wrong place shows.
QVariantMap fullClient()
{
    // The values come from the schema, so a column added to CLIENTE later is covered by the tests
    // that use this map without a change here.
    QVariantMap values;
    int n = 0;
    for (const ColumnDef &column : schemaTable(QStringLiteral("CLIENTE")).columns) {
        // Counted before CODIGO is skipped, so n is the column's place in the table: an integer
        // column in third place gets 103 and a text column there gets V3. A wrong value in a
        // failure thus tells which column it came from.
        ++n;
        const QString name = column.name.toUpper();
        if (name == QLatin1String("CODIGO"))
            continue;
        switch (column.type) {
        case ColumnType::Integer:
            values.insert(name, 100 + n);
            break;
        case ColumnType::Date:
            // Every date column takes this same leap day.
            values.insert(name, QDate(2024, 2, 29));
            break;
        default:
            // Cut to the column's size so that the insert is not refused for length: V12 becomes
            // V1 in a column of two characters. A column with no size given is allowed 40.
            values.insert(name, QStringLiteral("V%1").arg(n).left(column.size > 0 ? column.size : 40));
        }
    }
    // These two replace the generated texts: a CNPJ in its full punctuation, and accented letters
    // that show whether the character set survives the trip to the database and back.
    values.insert(QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81"));
    values.insert(QStringLiteral("OBSERVACAO"), QStringLiteral("Observação com acentuação"));
    return values;
}

// Counts the rows of a table that meet a condition. The schema says which database holds the
// table: main tables are read through DalmorQuib, and the rest through DalmorQuibTransFB. The
// condition goes into the SQL as it stands, so callers pass fixed text only.
int scalar(RegistrationFixture &f, const QString &table, const QString &where)
{
    SharedQuery q(QStringLiteral("probe"), schemaTable(table).database == Database::Main ? f.dm().DalmorQuib
                                                                                         : f.dm().DalmorQuibTransFB);
    q.setSql(QStringLiteral("select count(*) as N from %1 where %2").arg(table, where));
    q.open();
    return q.asInteger(QStringLiteral("N"));
}

} // namespace

TEST(ClientRecord, EveryColumnRoundTripsAndNewCodesFollowTheHighest)
{
    RegistrationFixture f;
    ClientRecord record(f.dm());
    const QVariantMap values = fullClient();
    ASSERT_EQ(record.insert(values), 1) << "the first client of an empty table";

    const QVariantMap stored = record.load(1).value();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A new client starts with both of these at 0, whatever the caller passes, so the
        // generated values must not come back.
        if (it.key() == QLatin1String("SELECIONADO") || it.key() == QLatin1String("TIPPED"))
            EXPECT_EQ(stored.value(it.key()).toInt(), 0) << qPrintable(it.key());
        else
            EXPECT_EQ(stored.value(it.key()).toString(), it.value().toString()) << qPrintable(it.key());
    }
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("CIDADEENT"), 1), values.value(QStringLiteral("CIDADEENT")))
        << "read straight from the table: the insert binds in table order";

    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 2}, {QStringLiteral("NOME"), QStringLiteral("B")}});
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 7}, {QStringLiteral("NOME"), QStringLiteral("C")}});
    // The new code is the highest plus one, 7 + 1 = 8. The gap from 3 to 6 is not filled, and
    // loading code 5 from that gap gives no row rather than an empty one.
    EXPECT_EQ(record.insert(values), 8) << "codes 1, 2 and 7 present";
    EXPECT_FALSE(record.load(5).has_value());
}

TEST(ClientRecord, UpdateResetsTheSelectionKeepsTheOrderTypeAndSaysWhenNoRowChanged)
{
    RegistrationFixture f;
    // Both columns start with values other than 0, so that a reset and a kept value can be told
    // apart. The map passed to update has its own entries for them, and neither entry may reach
    // the row: SELECIONADO goes from 1 to 0 and TIPPED stays 2.
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 3}, {QStringLiteral("NOME"), QStringLiteral("A")},
                                         {QStringLiteral("SELECIONADO"), 1}, {QStringLiteral("TIPPED"), 2}});
    ClientRecord record(f.dm());
    QVariantMap values = fullClient();
    values.insert(QStringLiteral("NOME"), QStringLiteral("NOVO NOME"));
    EXPECT_TRUE(record.update(3, values));
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("NOME"), 3).toString(), QStringLiteral("NOVO NOME"));
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("SELECIONADO"), 3).toInt(), 0);
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("TIPPED"), 3).toInt(), 2);
    // An update of a missing code returns false and inserts nothing, which the count of one row
    // confirms.
    EXPECT_FALSE(record.update(4, values)) << "no client 4";
    EXPECT_EQ(f.count(QStringLiteral("CLIENTE")), 1);
}

TEST(ClientRecord, NullColumnsLoadWithTheirPlaceholders)
{
    RegistrationFixture f;
    // Only the code is given, so the other columns are left for load to fill: texts with two dots,
    // the seller's code with 0, and the registration date with today.
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 9}});
    const QVariantMap row = ClientRecord(f.dm()).load(9).value();
    for (const char *column : {"NOME", "NOMEFAN", "IE", "EMAIL", "RUA", "CONTATO", "OBSERVACAO", "NUMERO"})
        EXPECT_EQ(row.value(QLatin1String(column)).toString(), QStringLiteral("..")) << column;
    EXPECT_EQ(row.value(QStringLiteral("CGC")).toString(), QString()) << "a masked field cannot show dots";
    EXPECT_EQ(row.value(QStringLiteral("CODVEN")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("DATACADASTRO")).toDate(), QDate::currentDate());
}

TEST(ClientRecord, EmptyFieldsAreFilledBeforeASave)
{
    QVariantMap values{
        {QStringLiteral("NOME"), QString()},          {QStringLiteral("OBSERVACAO"), QString()},
        {QStringLiteral("CODVEN"), QString()},        {QStringLiteral("CODIGOREGIAO"), QString()},
        {QStringLiteral("NUMERO"), QString()},        {QStringLiteral("SUFRAMA"), QString()},
        {QStringLiteral("CEP"), QStringLiteral("     -   ")}, {QStringLiteral("NOMEFAN"), QStringLiteral("LOJA")},
    };
    // Changes the map in place, and only for some columns. Names and remarks get two dots and the
    // numeric codes get 0, while NUMERO and SUFRAMA stay empty. The CEP holds the blanks and the
    // dash of its mask, so it does not count as empty and is kept as it is.
    ClientRecord::fillEmpty(values);
    EXPECT_EQ(values.value(QStringLiteral("NOME")), QStringLiteral(".."));
    EXPECT_EQ(values.value(QStringLiteral("OBSERVACAO")), QStringLiteral(".."));
    EXPECT_EQ(values.value(QStringLiteral("CODVEN")), 0);
    EXPECT_EQ(values.value(QStringLiteral("CODIGOREGIAO")), 0);
    EXPECT_EQ(values.value(QStringLiteral("NUMERO")), QString()) << "stored as typed";
    EXPECT_EQ(values.value(QStringLiteral("SUFRAMA")), QString());
    EXPECT_EQ(values.value(QStringLiteral("CEP")), QStringLiteral("     -   "));
    EXPECT_EQ(values.value(QStringLiteral("NOMEFAN")), QStringLiteral("LOJA"));
}

TEST(ClientRecord, DeleteRemovesEverythingAttachedAndLeavesOrdersAndOtherClients)
{
    RegistrationFixture f;
    // Both clients get the same set of rows, so client 6 is the control: a delete with too wide a
    // condition would take its rows as well.
    for (int code : {5, 6}) {
        f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), QStringLiteral("X")}});
        for (int seq : {1, 2}) {
            f.insert(QStringLiteral("CLIBAN"), {{QStringLiteral("CODCLI"), code}, {QStringLiteral("SEQ"), seq}});
            f.insert(QStringLiteral("CLIREFCOM"), {{QStringLiteral("CODCLI"), code}, {QStringLiteral("SEQ"), seq}});
            f.insert(QStringLiteral("CLISOC"), {{QStringLiteral("CODCLI"), code}, {QStringLiteral("SEQ"), seq}});
            f.insert(QStringLiteral("CLIOBS"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("CODREP"), seq}});
            f.insert(QStringLiteral("NUMCLI"), {{QStringLiteral("CodigoRepres"), seq}, {QStringLiteral("CodigoCliente"), code}});
            f.insert(QStringLiteral("SEGCLI"), {{QStringLiteral("CODCLI"), code}, {QStringLiteral("CODSEG"), seq}});
        }
        f.insert(QStringLiteral("CLICOMFIC"), {{QStringLiteral("CODCLI"), code}});
        f.insert(QStringLiteral("CLINOTFISELE"), {{QStringLiteral("CODCLI"), code}, {QStringLiteral("SITNOT"), -1}});
    }
    f.insert(QStringLiteral("CAPPED"), {{QStringLiteral("PEDIDO"), 70}, {QStringLiteral("CODIGOCLIENTE"), 5}});

    ClientRecord record(f.dm());
    // Having orders does not stop remove: client 5 has order 70 and is still deleted. Asking
    // hasOrders first is up to the caller.
    EXPECT_TRUE(record.hasOrders(5));
    EXPECT_FALSE(record.hasOrders(6));
    EXPECT_TRUE(record.remove(5));
    allowOrdersKeptByClientDeletion(f.databases().folder(), 5);

    // The column that holds the client's code is not the same in each table: CLIENTE and CLIOBS
    // use CODIGO, NUMCLI uses CodigoCliente and the others CODCLI. In CLIOBS, CODIGO is therefore
    // the client and CODREP the second part of the key.
    const std::pair<QString, QString> attached[] = {
        {QStringLiteral("CLIENTE"), QStringLiteral("CODIGO")},      {QStringLiteral("CLIBAN"), QStringLiteral("CODCLI")},
        {QStringLiteral("CLIREFCOM"), QStringLiteral("CODCLI")},    {QStringLiteral("CLISOC"), QStringLiteral("CODCLI")},
        {QStringLiteral("CLICOMFIC"), QStringLiteral("CODCLI")},    {QStringLiteral("CLINOTFISELE"), QStringLiteral("CODCLI")},
        {QStringLiteral("CLIOBS"), QStringLiteral("CODIGO")},       {QStringLiteral("NUMCLI"), QStringLiteral("CodigoCliente")},
        {QStringLiteral("SEGCLI"), QStringLiteral("CODCLI")},
    };
    for (const auto &[table, column] : attached) {
        EXPECT_EQ(scalar(f, table, column + QStringLiteral(" = 5")), 0) << qPrintable(table);
        EXPECT_GT(scalar(f, table, column + QStringLiteral(" = 6")), 0) << qPrintable(table) << ": the other client's rows stay";
    }
    EXPECT_EQ(scalar(f, QStringLiteral("CAPPED"), QStringLiteral("CODIGOCLIENTE = 5")), 1) << "orders stay";
    EXPECT_FALSE(record.remove(5)) << "nothing left to delete";
}

// Client 3, the highest, deleted with its order: its rows go from every table that keeps a
// client's code (as the databases themselves have them), in both databases, but its order and
// what was posted on it (the invoice, the commission, the instalment), which stay under code 3.
// The client typed next is another person: it is given no code of those rows and finds nothing of
// client 3's, or anyone's, under its own.
TEST(ClientRecord, ADeletedClientsOrdersStayUnderACodeNoNewClientIsGiven)
{
    RegistrationFixture f;
    TDMTab &dm = f.dm();
    ClientRecord record(dm);
    const QStringList cnpjs{QStringLiteral("12.345.678/0001-95"), QStringLiteral("98.765.432/0001-98"),
                            QStringLiteral("22.333.444/0001-81")};
    // The table starts empty, so the three clients get codes 1, 2 and 3 in this order. The
    // assertion below confirms it, since the rest of the test relies on 3 being the highest.
    for (const QString &cnpj : cnpjs)
        record.insert({{QStringLiteral("NOME"), QStringLiteral("CONFECÇÕES ") + cnpj}, {QStringLiteral("CGC"), cnpj}});
    ASSERT_EQ(record.codeWithCgc(cnpjs.last()), 3);
    repquib::testing::addClientCodeRows(dm, 2, 460, QDate(2024, 5, 2));
    repquib::testing::addClientCodeRows(dm, 3, 470, QDate(2024, 5, 6));
    // Holds the rows before the deletion, by database, client code and table. Later checks compare
    // the rows themselves against it, so a row that was changed rather than deleted shows too.
    std::map<Database, std::map<int, QMap<QString, QStringList>>> before;
    for (const Database database : {Database::Main, Database::MasterData}) {
        for (int code : {2, 3})
            before[database][code] = repquib::testing::clientCodeRows(dm, database, code);
    }
    // These make sure there was something to delete in each database; without them the later
    // comparisons could pass on tables that had been empty all along.
    ASSERT_TRUE(before[Database::MasterData][3].contains(QStringLiteral("SEGCLI")));
    ASSERT_TRUE(before[Database::Main][3].contains(QStringLiteral("CONTATOS")));
    ASSERT_TRUE(record.hasOrders(3));

    EXPECT_TRUE(record.remove(3));
    allowOrdersKeptByClientDeletion(f.databases().folder(), 3);

    // The expected remainder is copied from the earlier rows of four tables. Comparing whole maps
    // then fails both when one of these tables lost a row and when any further table kept one.
    QMap<QString, QStringList> orderRows;
    for (const QString &table : {QStringLiteral("CAPPED"), QStringLiteral("COMVEN"), QStringLiteral("DEBCLI"), QStringLiteral("NFPED")}) {
        ASSERT_TRUE(before[Database::Main][3].contains(table)) << qPrintable(table);
        orderRows.insert(table, before[Database::Main][3].value(table));
    }
    EXPECT_EQ(repquib::testing::clientCodeRows(dm, Database::Main, 3), orderRows) << "only the order and what was posted on it stay";
    EXPECT_EQ(repquib::testing::clientCodeRows(dm, Database::MasterData, 3), (QMap<QString, QStringList>()));
    for (const Database database : {Database::Main, Database::MasterData})
        EXPECT_EQ(repquib::testing::clientCodeRows(dm, database, 2), before[database][2]) << "client 2 keeps all it has";

    const int other = record.insert({{QStringLiteral("NOME"), QStringLiteral("OUTRA PESSOA")},
                                     {QStringLiteral("CGC"), QStringLiteral("55.666.777/0001-81")}});
    // With client 3 gone, the highest code in CLIENTE is 2, and counting from that table alone
    // would give 3 again. The order rows still hold code 3, so the numbering has to look at them
    // too and gives 4.
    EXPECT_EQ(other, 4);
    for (const Database database : {Database::Main, Database::MasterData})
        EXPECT_EQ(repquib::testing::clientCodeRows(dm, database, other), (QMap<QString, QStringList>()));
    EXPECT_EQ(repquib::testing::clientCodeRows(dm, Database::Main, 3), orderRows);
}

// The central office sent a client at the largest code the column takes: no code follows it, and a
// client typed here is refused in plain words, never as another computer's save at the same time,
// with nothing written.
TEST(ClientRecord, NoCodeFollowsTheLargestAndANewClientIsRefusedSayingSo)
{
    RegistrationFixture f;
    // The column's largest value is 2147483647, and adding one would overflow an int, so the
    // numbering must stop here instead of wrapping round to a negative code.
    constexpr int largest = std::numeric_limits<int>::max();
    repquib::testing::registerClient(f.dm(), largest, QStringLiteral("LOJA DO ÚLTIMO CÓDIGO"));
    try {
        ClientRecord(f.dm()).insert({{QStringLiteral("NOME"), QStringLiteral("NOVA LOJA")},
                                     {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")}});
        ADD_FAILURE() << "a client was stored";
    } catch (const DbError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("NÃO HÁ CÓDIGO NOVO EM CLIENTE: O CÓDIGO 2147483647, O MAIOR QUE O CAMPO "
                                                  "ACEITA, JÁ ESTÁ EM USO"));
    }
    // The condition is true for every row, so this counts the whole table: only the client
    // registered at the start is there.
    EXPECT_EQ(scalar(f, QStringLiteral("CLIENTE"), QStringLiteral("1 = 1")), 1);
}

// Another computer changes the client's segment while the client is deleted here: the deletion
// loses to it, and the client keeps everything, in both databases.
TEST(ClientRecord, ADeleteLosingTheSegmentsToAnotherComputerKeepsTheClientWhole)
{
    RegistrationFixture f;
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("NOME"), QStringLiteral("LOJA CINCO")}});
    f.insert(QStringLiteral("CLIBAN"), {{QStringLiteral("CODCLI"), 5}, {QStringLiteral("SEQ"), 1}});
    f.insert(QStringLiteral("SEGCLI"), {{QStringLiteral("CODCLI"), 5}, {QStringLiteral("CODSEG"), 1}});
    const QString folder = f.databases().folder();
    // A second set of connections to the same database files plays the other computer. Its
    // transaction changes the SEGCLI row without committing, which keeps that row locked against
    // the deletion.
    TDMTab other;
    other.useDatabasesIn(folder);
    auto holding = std::make_unique<FbTransaction>(other.DalmorQuibTransFB);
    Statement(other.DalmorQuibTransFB, QStringLiteral("update SEGCLI set DESCRICAO = 'VAREJO' where CODCLI = 5")).exec();

    bool refused = false;
    // The deletion has to wait for the locked row, so it runs in its own thread while this one
    // goes on to release the lock. The exception is caught inside the thread because one that
    // leaves a thread ends the whole program. The flag is read only after the join, when the
    // thread has finished writing it.
    std::thread deleting([&] {
        try {
            ClientRecord(f.dm()).remove(5);
        } catch (const DbError &) {
            refused = true;
        }
    });
    // A third set of connections does the watching, as the first is in use by the deleting thread
    // and the second holds the open transaction.
    TDMTab watcher;
    watcher.useDatabasesIn(folder);
    // The commit must wait until the delete on SEGCLI is running. Committed earlier, the change
    // would already be in place when the deletion began, and there would be no conflict to lose.
    EXPECT_TRUE(waitForRunningStatement(watcher.DalmorQuibTransFB, QStringLiteral("delete from SEGCLI")));
    holding->commit();
    holding.reset();
    deleting.join();

    EXPECT_TRUE(refused);
    for (const QString &table : {QStringLiteral("CLIENTE"), QStringLiteral("CLIBAN"), QStringLiteral("SEGCLI")})
        EXPECT_EQ(f.count(table), 1) << qPrintable(table);
}

// The master-data database refuses the deletion only at its commit, once every delete went
// through in both: the client keeps everything, in both databases.
TEST(ClientRecord, ADeleteTheOtherDatabaseRefusesAtItsCommitKeepsTheClientWhole)
{
    RegistrationFixture f;
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("NOME"), QStringLiteral("LOJA CINCO")}});
    f.insert(QStringLiteral("CLIBAN"), {{QStringLiteral("CODCLI"), 5}, {QStringLiteral("SEQ"), 1}});
    f.insert(QStringLiteral("SEGCLI"), {{QStringLiteral("CODCLI"), 5}, {QStringLiteral("CODSEG"), 1}});
    FbConnection &masterData = f.dm().DalmorQuibTransFB;
    // The exception is created first because the last trigger names it. Deleting a SEGCLI row
    // leaves a mark in the transaction's own context, and the commit trigger raises the exception
    // only when it finds that mark. The delete itself therefore succeeds, and transactions that
    // deleted no segment still commit.
    for (const char *sql : {
             "create exception SEGMENTO_PRESO 'o segmento fica'",
             "create trigger SEGCLI_APAGADO for SEGCLI after delete as begin "
             "rdb$set_context('USER_TRANSACTION', 'SEGCLI_APAGADO', '1'); end",
             "create trigger SEGCLI_FICA on transaction commit as begin "
             "if (rdb$get_context('USER_TRANSACTION', 'SEGCLI_APAGADO') = '1') then exception SEGMENTO_PRESO; end",
         })
        Statement(masterData, QString::fromLatin1(sql)).exec();

    try {
        ClientRecord(f.dm()).remove(5);
        ADD_FAILURE() << "the master-data database did not refuse";
    } catch (const DbError &error) {
        // The message has to carry both the database's own reason, by the name of the exception,
        // and the program's words that the changes were not saved.
        EXPECT_TRUE(error.message().contains(QStringLiteral("SEGMENTO_PRESO"))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("não foram gravadas"))) << error.message().toStdString();
    }
    // One row left in each table shows that the deletes already carried out in both databases were
    // undone together, not just those in the database that refused.
    for (const QString &table : {QStringLiteral("CLIENTE"), QStringLiteral("CLIBAN"), QStringLiteral("SEGCLI")})
        EXPECT_EQ(f.count(table), 1) << qPrintable(table);
}

TEST(ClientRecord, DuplicateSearchBindsTheTaxNumber)
{
    RegistrationFixture f;
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 4}, {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")}});
    ClientRecord record(f.dm());
    EXPECT_EQ(record.codeWithCgc(QStringLiteral("11.222.333/0001-81")), 4);
    EXPECT_EQ(record.codeWithCgc(QStringLiteral("11.222.333/0001-82")), 0);
    // Pasted into the SQL, this text would make the condition true for every row and return client
    // 4. Bound as a value, it is compared as a whole with CGC, matches nothing and gives 0, the
    // answer for no client.
    EXPECT_EQ(record.codeWithCgc(QStringLiteral("x' or '1'='1")), 0) << "a quote cannot change the search";
}
