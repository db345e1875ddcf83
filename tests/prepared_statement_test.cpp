/*
 * Runs queries, inserts and transactions against the databases of TestDatabases and checks what
 * comes back. To see whether a statement was reused, a test takes the connection's count of
 * prepared statements before a step and compares it afterwards. Reads go mostly through QCli and
 * inserts through QServ, two queries that share the main connection and therefore its kept
 * statements and its transaction. The later tests cover a commit over two databases, the round
 * trip of each column type and the refusal of text that is too long.
 */
#include "data/db_error.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "tests/test_databases.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

class PreparedStatementTest : public ::testing::Test {
protected:
    // Googletest makes a new fixture for each test, so every test starts from clients 1 and 5
    // alone as added here. The accented names make each comparison cover the character conversion
    // in both directions.
    void SetUp() override
    {
        dm = dbs.dataModule();
        addClient(1, QStringLiteral("ZÉLIA MODAS"));
        addClient(5, QStringLiteral("ÁGUA BOA CONFECÇÕES"));
    }

    // Inserts through QServ, which leaves the text and parameters a test has set on QCli
    // untouched. The insert may itself prepare a statement, so tests that compare counts read
    // prepared() again after calling this.
    void addClient(int code, const QString &name)
    {
        insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                  {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), name}, {QStringLiteral("SITUACAO"), 0}});
    }

    // Expects a text that has a :Codigo parameter and selects NOME. It reopens the query without
    // closing it first, and a result without rows gives a null QString, which compares equal to an
    // empty name.
    QString nameOf(SharedQuery &q, int code)
    {
        q.setParam(QStringLiteral("Codigo"), code);
        q.open();
        return q.isEmpty() ? QString() : q.asString(QStringLiteral("NOME"));
    }

    // Counts for the main connection. SetUp has already run inserts by the time a test starts, so
    // the tests compare differences and never an absolute number.
    int prepared() const { return dm->DalmorQuib.statementsPrepared(); }

    // Declared before dm and so destroyed after it: the data module goes away while the databases
    // it was made from still exist.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm;
};

// Every column type a table can have, for the positional inserts.
const TableDef &everyType()
{
    // The order of the columns matters: the insert test reads the row by position, with CODIGO at
    // 0 and its expected values starting at VALOR. CODIGO and SIGLA are the two columns that take
    // no null. The table is static, so the returned reference stays valid.
    static const TableDef table{QStringLiteral("TIPOS"), Database::Main,
                                {{QStringLiteral("CODIGO"), ColumnType::Integer, 0, true},
                                 {QStringLiteral("VALOR"), ColumnType::Money, 0, false},
                                 {QStringLiteral("PERCENTUAL"), ColumnType::Float, 0, false},
                                 {QStringLiteral("ESTOQUE"), ColumnType::Decimal, 0, false},
                                 {QStringLiteral("DATA"), ColumnType::Date, 0, false},
                                 {QStringLiteral("MOMENTO"), ColumnType::Timestamp, 0, false},
                                 {QStringLiteral("NOME"), ColumnType::Varchar, 10, false},
                                 {QStringLiteral("OBS"), ColumnType::TextBlob, 0, false},
                                 {QStringLiteral("FOTO"), ColumnType::BinaryBlob, 0, false},
                                 {QStringLiteral("SIGLA"), ColumnType::Varchar, 5, true}},
                                {QStringLiteral("CODIGO")},
                                {}};
    return table;
}

} // namespace

TEST_F(PreparedStatementTest, ReopenWithNewParametersRunsTheSameStatementOnFreshRows)
{
    SharedQuery &q = dm->QCli;
    q.setSql(QStringLiteral("select NOME from CLIENTE where CODIGO = :Codigo"));
    EXPECT_EQ(nameOf(q, 1), QStringLiteral("ZÉLIA MODAS"));
    // Taken after the first open, so the one preparation this text needs is already in the count.
    const int once = prepared();
    EXPECT_EQ(nameOf(q, 5), QStringLiteral("ÁGUA BOA CONFECÇÕES"));
    EXPECT_EQ(prepared(), once) << "new parameters, same statement";

    addClient(7, QStringLiteral("NOVO CLIENTE"));
    const int afterInsert = prepared();
    EXPECT_EQ(nameOf(q, 7), QStringLiteral("NOVO CLIENTE")) << "a kept statement still reads what was written since";
    EXPECT_EQ(prepared(), afterInsert);

    q.setSql(QStringLiteral("select NOME from CLIENTE where CODIGO = :Codigo"));
    EXPECT_THROW(q.open(), DbError) << "setting the text, even the same, forgets the parameters";
    // nameOf binds Codigo again, so this open succeeds where the one before was refused, and
    // neither adds a preparation.
    EXPECT_EQ(nameOf(q, 1), QStringLiteral("ZÉLIA MODAS"));
    EXPECT_EQ(prepared(), afterInsert) << "the same text keeps its statement";
}

TEST_F(PreparedStatementTest, ChangedTextIsPreparedAgainAndAnEarlierTextIsKept)
{
    SharedQuery &q = dm->QCli;
    q.setSql(QStringLiteral("select NOME from CLIENTE where CODIGO = :Codigo"));
    nameOf(q, 1);
    const int first = prepared();

    q.setSql(QStringLiteral("select NOME, CIDADE from CLIENTE where CODIGO = :Codigo"));
    EXPECT_EQ(nameOf(q, 5), QStringLiteral("ÁGUA BOA CONFECÇÕES"));
    EXPECT_EQ(q.fieldNames(), (QStringList{QStringLiteral("NOME"), QStringLiteral("CIDADE")}));
    EXPECT_EQ(prepared(), first + 1);

    // addClient stores SITUACAO 0, so the added condition rules out client 5, which the same query
    // found just before.
    q.addSql(QStringLiteral("and SITUACAO = 9"));
    EXPECT_EQ(nameOf(q, 5), QString()) << "the added line takes part";
    EXPECT_EQ(prepared(), first + 2);

    // Going back to the first text must bring back its own field list as well as its statement,
    // hence the check that CIDADE is gone.
    q.setSql(QStringLiteral("select NOME from CLIENTE where CODIGO = :Codigo"));
    EXPECT_EQ(nameOf(q, 5), QStringLiteral("ÁGUA BOA CONFECÇÕES"));
    EXPECT_EQ(q.fieldNames(), QStringList{QStringLiteral("NOME")});
    EXPECT_EQ(prepared(), first + 2) << "the connection keeps the statement of each text";

    // Closing drops the kept statements but does not reset the count, which goes from first + 2 to
    // first + 3. The next open connects again by itself.
    dm->DalmorQuib.close();
    EXPECT_EQ(nameOf(q, 1), QStringLiteral("ZÉLIA MODAS")) << "a reconnection prepares again";
    EXPECT_EQ(prepared(), first + 3);
}

TEST_F(PreparedStatementTest, TransactionReadsItsOwnWritesAndRollsThemBack)
{
    SharedQuery &q = dm->QCli;
    q.setSql(QStringLiteral("select NOME from CLIENTE where CODIGO = :Codigo"));
    {
        // The insert runs through QServ and the read through QCli; both see client 8 because the
        // transaction belongs to the connection they share. Leaving the block without commit()
        // rolls it back.
        FbTransaction transaction(dm->DalmorQuib);
        addClient(8, QStringLiteral("SÓ NA TRANSAÇÃO"));
        EXPECT_EQ(nameOf(q, 8), QStringLiteral("SÓ NA TRANSAÇÃO"));
        EXPECT_THROW(FbTransaction{dm->DalmorQuib}, DbError) << "one transaction at a time";
    }
    EXPECT_EQ(nameOf(q, 8), QString()) << "rolled back";
    {
        FbTransaction transaction(dm->DalmorQuib);
        addClient(9, QStringLiteral("GRAVADO"));
        transaction.commit();
    }
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select NOME from CLIENTE where CODIGO = 9")).toString(),
              QStringLiteral("GRAVADO"));
}

// Writes that belong together across the main and the master-data databases: both land or
// neither, also when one database refuses its part at the commit (here a rule of the database
// that refuses a segment of client 9 when the transaction ends).
TEST_F(PreparedStatementTest, ATransactionOverTwoDatabasesStoresBothOrNeither)
{
    FbConnection &main = dm->DalmorQuib;
    FbConnection &masterData = dm->DalmorQuibTransFB;
    // The clients whose segments are written.
    for (const int code : {7, 8, 9})
        addClient(code, QStringLiteral("CLIENTE %1").arg(code));
    {
        // The exception is created and committed first because the trigger below refers to it by
        // name.
        FbTransaction ddl(masterData);
        Statement(masterData, QStringLiteral("create exception SEGMENTO_RECUSADO 'segmento recusado'")).exec();
        ddl.commit();
    }
    {
        // A Firebird trigger on transaction commit runs at the end of every later transaction of
        // this database. The insert for client 9 therefore succeeds and the refusal comes from the
        // commit, while clients 7 and 8 pass.
        FbTransaction ddl(masterData);
        Statement(masterData, QStringLiteral("create trigger RECUSA_NOVE on transaction commit as begin "
                                             "if (exists(select 1 from SEGCLI where CODCLI = 9)) then "
                                             "exception SEGMENTO_RECUSADO; end"))
            .exec();
        ddl.commit();
    }
    // Makes one change in each database, so a half-stored transaction would show: write(8) renames
    // client 1 to "MUDOU 8" in the main database and adds a segment for client 8 in the other.
    const auto write = [&](int code) {
        Statement(main, QStringLiteral("update CLIENTE set NOME = ? where CODIGO = 1")).exec({QStringLiteral("MUDOU %1").arg(code)});
        Statement(masterData, QStringLiteral("insert into SEGCLI (CODCLI, CODSEG, DESCRICAO) values (?, 1, 'ATACADO')")).exec({code});
    };
    // Puts both databases into one string. LIST over an empty table is null and adds nothing after
    // the slash, so the untouched state reads "ZÉLIA MODAS/". A row left over from an earlier
    // attempt would appear beside the 8 at the end.
    const auto stored = [&] {
        return scalar(main, QStringLiteral("select NOME from CLIENTE where CODIGO = 1")).toString() + QLatin1Char('/')
            + scalar(masterData, QStringLiteral("select list(CODCLI) from SEGCLI")).toString();
    };

    {
        FbTransaction both(main, masterData);
        write(7);
        EXPECT_THROW(FbTransaction{main}, DbError) << "each database is in the transaction";
        EXPECT_THROW(FbTransaction{masterData}, DbError);
    }
    EXPECT_EQ(stored(), QStringLiteral("ZÉLIA MODAS/")) << "neither without a commit";
    {
        FbTransaction both(main, masterData);
        write(9);
        EXPECT_THROW(both.commit(), DbError);
    }
    EXPECT_EQ(stored(), QStringLiteral("ZÉLIA MODAS/")) << "the master-data database refused: the main one keeps nothing";
    {
        // Also shows that both connections can start a new transaction after the refused commit.
        FbTransaction both(main, masterData);
        write(8);
        both.commit();
    }
    EXPECT_EQ(stored(), QStringLiteral("MUDOU 8/8"));
}

TEST_F(PreparedStatementTest, PositionalInsertWritesEveryColumnTypeThroughOneStatement)
{
    const TableDef &table = everyType();
    {
        // The new table is committed before the inserts that use it, which run outside this
        // transaction.
        FbTransaction transaction(dm->DalmorQuib);
        dm->QServ.setSql(createTableStatement(table));
        dm->QServ.execSql();
        transaction.commit();
    }
    // The length is given because the first byte is zero; without it the constructor would stop
    // there and make an empty array.
    QByteArray picture("\x00\x01\xff\xfe", 4);
    // 70003 characters, or 70005 bytes in UTF-8 since Ç and Ã take two each: more than a 16-bit
    // length can hold.
    const QString longText = QString(70000, QLatin1Char('x')) + QStringLiteral("ÇÃO");
    const QDateTime moment(QDate(2024, 2, 29), QTime(13, 45, 30, 123));
    // An invalid QVariant in expected stands for null. OBS is expected as UTF-8 bytes because a
    // text blob comes back as a QByteArray. In the third case -3.14159 becomes -3.1416 and 0.00005
    // becomes 0.0001, and null strings are stored as null while the empty SIGLA stays empty.
    const struct {
        QVariantMap values;
        QVariantList expected; // VALOR .. SIGLA
    } cases[] = {
        {{{QStringLiteral("CODIGO"), 1}, {QStringLiteral("VALOR"), 1234.5678}, {QStringLiteral("PERCENTUAL"), 0.125},
          {QStringLiteral("ESTOQUE"), 2.5}, {QStringLiteral("DATA"), QDate(2024, 2, 29)},
          {QStringLiteral("MOMENTO"), moment}, {QStringLiteral("NOME"), QStringLiteral("AÇÃO")},
          {QStringLiteral("OBS"), longText}, {QStringLiteral("FOTO"), picture}, {QStringLiteral("SIGLA"), QStringLiteral("SP")}},
         {1234.5678, 0.125, 2.5, QDate(2024, 2, 29), moment, QStringLiteral("AÇÃO"), longText.toUtf8(), picture,
          QStringLiteral("SP")}},
        // No values: nulls, and the zero of its type for the column that takes no null.
        {{{QStringLiteral("codigo"), 2}},
         {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("")}},
        // Money rounds to its four places, both ways.
        {{{QStringLiteral("CODIGO"), 3}, {QStringLiteral("VALOR"), -3.14159}, {QStringLiteral("ESTOQUE"), 0.00005},
          {QStringLiteral("NOME"), QString()}, {QStringLiteral("OBS"), QString()}, {QStringLiteral("SIGLA"), QStringLiteral("")}},
         {-3.1416, QVariant(), 0.0001, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("")}},
    };
    const int before = prepared();
    // The cases give different sets of columns, from all ten down to the code alone, yet share one
    // statement, so a missing column has to be bound as a value and not left out of the text.
    for (const auto &c : cases)
        insertRow(dm->QServ, table, c.values);
    insertRow(dm->QCli, table, {{QStringLiteral("CODIGO"), 4}, {QStringLiteral("SIGLA"), QStringLiteral("X")}});
    EXPECT_EQ(prepared(), before + 1) << "one statement for the table, whichever query inserts";

    SharedQuery &q = dm->QServ;
    q.setSql(QStringLiteral("select * from TIPOS where CODIGO = :Codigo"));
    for (const auto &c : cases) {
        // QVariantMap keys are case-sensitive, so the default picks up the second case, whose key
        // is written "codigo". The insert itself accepts either spelling.
        const int code = c.values.value(QStringLiteral("CODIGO"), c.values.value(QStringLiteral("codigo"))).toInt();
        q.setParam(QStringLiteral("Codigo"), code);
        q.open();
        ASSERT_EQ(q.recordCount(), 1) << code;
        for (int i = 0; i < c.expected.size(); ++i) {
            // Column 0 is CODIGO, so expected value i belongs to column i + 1.
            const QVariant got = q.value(0, i + 1);
            const QVariant &want = c.expected.at(i);
            const std::string where = std::to_string(code) + " " + q.fieldNames().at(i + 1).toStdString();
            if (!want.isValid()) {
                EXPECT_TRUE(got.isNull()) << where;
            } else if (want.typeId() == QMetaType::Double) {
                EXPECT_DOUBLE_EQ(got.toDouble(), want.toDouble()) << where;
            } else {
                // The message is cut to 40 characters, or a failure on OBS would print the whole
                // long text.
                EXPECT_EQ(got, want) << where << " got " << got.toString().left(40).toStdString();
            }
        }
    }
    EXPECT_EQ(q.value(0, 0).typeId(), QMetaType::Int);
}

TEST_F(PreparedStatementTest, TextLongerThanItsColumnIsRefusedNotCut)
{
    SharedQuery &q = dm->QServ;
    q.setSql(QStringLiteral("update CLIENTE set UF = :Uf where CODIGO = 1"));
    q.setParam(QStringLiteral("Uf"), QStringLiteral("SPX"));
    // The value is refused when the statement runs, not when the parameter is set. The query stays
    // usable, and a new value is enough to run it again without setting the text.
    EXPECT_THROW(q.execSql(), DbError);
    q.setParam(QStringLiteral("Uf"), QStringLiteral("SP"));
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select UF from CLIENTE where CODIGO = 1")).toString(),
              QStringLiteral("SP"));
}
