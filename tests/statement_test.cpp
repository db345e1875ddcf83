/*
 * Runs Statement against a live Firebird database and checks the values it reads back, the limits
 * on what it stores, the transaction it runs in, the sharing of prepared texts and the counts of
 * affected rows. Each test starts with an empty AMOSTRA table and fills it through the class under
 * test. A Statement is built from a text, run by exec() with a list of values, and stepped with
 * next() before value() is read. Runs that must stand or fall together go inside an FbTransaction;
 * outside one, a run commits by itself.
 */
#include "data/db_error.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "tests/test_databases.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

// Google Test builds a new fixture object for each test, and SetUp creates AMOSTRA without
// dropping it first, so every test relies on TestDatabases supplying a database that does not have
// the table yet.
class StatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // db() reaches the connection through dm, so this assignment has to come before the first
        // Statement.
        dm = dbs.dataModule();
        Statement(db(), QStringLiteral("create table AMOSTRA (CODIGO integer not null primary key, VALOR numeric(18,4), "
                                       "PERCENTUAL double precision, DATA date, MOMENTO timestamp, NOME varchar(10), "
                                       "SIGLA char(3), OBS blob sub_type text, FOTO blob sub_type binary, "
                                       "PEQUENO smallint)"))
            .exec();
    }

    FbConnection &db() { return dm->DalmorQuib; }

    // The insert names no columns: the list must hold ten values in the order of the create table
    // text, with a null variant for each column left empty.
    void insert(const QVariantList &values)
    {
        Statement(db(), QStringLiteral("insert into AMOSTRA values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")).exec(values);
    }

    // Collects the first column of every row as text, so a null shows as an empty string. It opens
    // no transaction of its own, which lets a test call it inside an FbTransaction and see rows
    // not yet committed.
    QStringList names(const QString &sql, const QVariantList &values = {})
    {
        Statement q(db(), sql);
        q.exec(values);
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // Members are destroyed in reverse order, so dm goes first, while the databases it was
    // obtained from still exist.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm;
};

} // namespace

// Callers were written against what the engine's Qt driver hands back: the same
// types and values, nulls included, column by column.
TEST_F(StatementTest, ValuesReadBackOfTheTypesAndValuesTheQtDriverGives)
{
    const QDateTime moment(QDate(2024, 2, 29), QTime(13, 45, 30, 123));
    // The byte array is given its length because its first byte is zero; built from the pointer
    // alone it would end there and be empty. The text of 5000 two-byte characters makes a blob of
    // 10000 bytes in UTF-8.
    insert({1, 1234.5678, 0.125, QDate(2024, 2, 29), moment, QStringLiteral("AÇÃO"), QStringLiteral("SP"),
            QString(5000, QChar(0x00E7)), QByteArray("\x00\x01\xff", 3), 7});
    // Nulls are bound in two forms: variants without a type, and a null QString, which has a type
    // but must still be stored as null.
    insert({2, -3.14159, QVariant(), QVariant(), QVariant(), QString(), QVariant(), QVariant(), QVariant(), QVariant()});

    // The last four columns are expressions, so their types come from the result's description and
    // not from a table column: a window count, two casts to other scales and a decimal literal.
    const QString sql = QStringLiteral(
        "select CODIGO, VALOR, PERCENTUAL, DATA, MOMENTO, NOME, SIGLA, OBS, FOTO, PEQUENO, count(*) over (), "
        "cast(VALOR as numeric(9,2)), cast(PEQUENO as numeric(4,1)), 1.5 from AMOSTRA order by CODIGO");
    QSqlQuery twin(db().sqlDatabase());
    ASSERT_TRUE(twin.exec(sql));
    Statement q(db(), sql);
    q.exec();
    const int columns = twin.record().count();
    for (int row = 1; row <= 2; ++row) {
        ASSERT_TRUE(twin.next());
        ASSERT_TRUE(q.next()) << row;
        for (int c = 0; c < columns; ++c) {
            const QVariant want = twin.value(c);
            const QVariant got = q.value(c);
            const std::string where = "row " + std::to_string(row) + " column " + std::to_string(c);
            // The type and the null flag are compared apart from the value, because Qt compares
            // numeric variants by value: an int 7 equals a 64-bit 7, and the last check alone
            // would let a changed type through.
            EXPECT_EQ(got.typeId(), want.typeId()) << where << " " << got.typeName() << " for " << want.typeName();
            EXPECT_EQ(got.isNull(), want.isNull()) << where;
            EXPECT_EQ(got, want) << where;
        }
    }
    EXPECT_FALSE(q.next());
    EXPECT_FALSE(q.value(0).isValid()) << "no row, no value";

    // What the callers rely on, spelled out.
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).typeId(), QMetaType::Int);
    EXPECT_EQ(q.value(1).toDouble(), 1234.5678);
    EXPECT_EQ(q.value(3), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(q.value(4), QVariant(moment));
    EXPECT_EQ(q.value(5), QVariant(QStringLiteral("AÇÃO")));
    EXPECT_EQ(QString::fromUtf8(q.value(7).toByteArray()), QString(5000, QChar(0x00E7)));
    EXPECT_EQ(q.value(8), QVariant(QByteArray("\x00\x01\xff", 3)));
    EXPECT_EQ(q.value(9).typeId(), QMetaType::Int) << "a SMALLINT reads as int";
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toDouble(), -3.1416) << "money rounds to its four places";
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_EQ(q.value(3).typeId(), QMetaType::QDate);
    EXPECT_EQ(q.value(5).typeId(), QMetaType::QString) << "a null string is written as null";
    EXPECT_TRUE(q.value(5).isNull());
}

TEST_F(StatementTest, RunsInTheConnectionsTransactionOrCommitsEachRunAlone)
{
    // Prepared while no transaction is open, then used below inside two transactions and alone, so
    // the transaction has to be looked up at each exec() and not kept from construction.
    Statement add(db(), QStringLiteral("insert into AMOSTRA (CODIGO, NOME) values (?, ?)"));
    const QString byName = QStringLiteral("select NOME from AMOSTRA order by CODIGO");
    {
        FbTransaction transaction(db());
        add.exec({1, QStringLiteral("PENDENTE")}); // made before the transaction, run inside it
        insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                  {{QStringLiteral("CODIGO"), 4}, {QStringLiteral("NOME"), QStringLiteral("CLIENTE NOVO")},
                   {QStringLiteral("SITUACAO"), 0}});
        EXPECT_EQ(names(byName), QStringList{QStringLiteral("PENDENTE")});
        EXPECT_EQ(names(QStringLiteral("select NOME from CLIENTE where CODIGO = ?"), {4}),
                  QStringList{QStringLiteral("CLIENTE NOVO")})
            << "a shared query's write is read in the same transaction";
    }
    EXPECT_EQ(names(byName), QStringList()) << "rolled back without commit()";
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from CLIENTE where CODIGO = 4")).toInt(), 0);

    {
        FbTransaction transaction(db());
        // Code 2 is the first row to last, since the block above ended without commit(). With the
        // lone insert of code 3 the count below becomes 2.
        add.exec({2, QStringLiteral("GRAVADO")});
        transaction.commit();
    }
    add.exec({3, QStringLiteral("SOZINHO")});
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from AMOSTRA")).toInt(), 2)
        << "committed, and seen from another transaction";
    // Code 3 is already stored, so the primary key refuses this run. No transaction is open here,
    // and the failed run must not leave one pending that would catch the insert of code 4.
    EXPECT_THROW(add.exec({3, QStringLiteral("REPETIDO")}), DbError);
    add.exec({4, QStringLiteral("DEPOIS")});
    EXPECT_EQ(names(byName), (QStringList{QStringLiteral("GRAVADO"), QStringLiteral("SOZINHO"), QStringLiteral("DEPOIS")}))
        << "a failed run leaves nothing behind and the statement usable";
}

// A value is bound in its column's own width or form when it fits there; one that does not is
// refused by the engine, never wrapped round or cut into another value.
TEST_F(StatementTest, ValuesAtTheEdgesOfTheirColumnsAreStoredExactlyAndBeyondThemRefused)
{
    Statement(db(), QStringLiteral("create table LIMITES (INTEIRO integer, PEQUENO smallint, SIMPLES float, "
                                   "CENTAVOS numeric(9,2), NOME varchar(3))"))
        .exec();
    Statement add(db(), QStringLiteral("insert into LIMITES values (?, ?, ?, ?, ?)"));
    // Each refused row has just one value out of range, so the exception can be put down to that
    // column. NUMERIC(9,2) is held as a 32-bit integer of hundredths: 21474836.47 becomes
    // 2147483647, the largest that fits, and 21474836.48 is one too many. The smallest integer is
    // written with LL, so it reaches the INTEGER column as a 64-bit variant.
    const struct {
        QVariantList values;
        bool stored;
    } cases[] = {
        {{2147483647, -32768, 3.4e38, 21474836.47, QStringLiteral("ÇÃO")}, true},
        {{-2147483647LL - 1, 32767, -1.1, -21474836.48, QStringLiteral("")}, true},
        {{2147483648LL, 0, 0, 0, QString()}, false},
        {{0, 32768, 0, 0, QString()}, false},
        {{0, -32769, 0, 0, QString()}, false},
        {{0, 0, 3.5e38, 0, QString()}, false},
        {{0, 0, 0, 21474836.48, QString()}, false},
        {{0, 0, 0, 0, QStringLiteral("ÇÃOS")}, false}, // four characters, within the column's bytes
    };
    int stored = 0;
    for (const auto &c : cases) {
        const std::string what = c.values[0].toString().toStdString() + "," + c.values[1].toString().toStdString() + ","
            + c.values[2].toString().toStdString() + "," + c.values[3].toString().toStdString() + ","
            + c.values[4].toString().toStdString();
        if (!c.stored) {
            EXPECT_THROW(add.exec(c.values), DbError) << what;
            continue;
        }
        add.exec(c.values);
        ++stored;
        // The row is found again by INTEIRO, so the stored cases need different values there; a
        // repeated one could bring back another case's row.
        Statement row(db(), QStringLiteral("select INTEIRO, PEQUENO, SIMPLES, CENTAVOS, NOME from LIMITES where INTEIRO = ?"));
        row.exec({c.values[0]});
        ASSERT_TRUE(row.next()) << what;
        EXPECT_EQ(row.value(0).toLongLong(), c.values[0].toLongLong()) << what;
        EXPECT_EQ(row.value(1).toInt(), c.values[1].toInt()) << what;
        // The expected value passes through float as the column does: -1.1 comes back as the
        // nearest float, which differs from the double -1.1.
        EXPECT_EQ(row.value(2).toDouble(), static_cast<double>(static_cast<float>(c.values[2].toDouble()))) << what;
        EXPECT_DOUBLE_EQ(row.value(3).toDouble(), c.values[3].toDouble()) << what;
        EXPECT_EQ(row.value(4).toString(), c.values[4].toString()) << what;
    }
    // Only the two accepted rows may exist, which shows that a refused run left no altered row
    // behind.
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from LIMITES")).toInt(), stored);
}

TEST_F(StatementTest, EachTextIsPreparedOnceAndSharedByNestedRuns)
{
    for (int code = 1; code <= 3; ++code)
        insert({code, QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("N%1").arg(code), QVariant(),
                QVariant(), QVariant(), QVariant()});
    const QString byCode = QStringLiteral("select CODIGO, NOME from AMOSTRA where CODIGO >= ? order by CODIGO");
    Statement outer(db(), byCode);
    // Read after outer is built, so the count already includes this text; the three inner
    // statements of the loop must add nothing to it.
    const int prepared = db().statementsPrepared();
    outer.exec({1});
    QStringList seen;
    while (outer.next()) {
        Statement inner(db(), byCode); // the same text, run while the outer rows are walked
        // The inner run starts one code after the outer row: at code 1 it reads N2 and N3, at code
        // 3 nothing, hence "N3>". Had it taken over the outer cursor, the outer loop would lose
        // its remaining rows.
        inner.exec({outer.value(0).toInt() + 1});
        QStringList after;
        while (inner.next())
            after << inner.value(1).toString();
        seen << outer.value(1).toString() + QLatin1Char('>') + after.join(QLatin1Char(','));
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("N1>N2,N3"), QStringLiteral("N2>N3"), QStringLiteral("N3>")}));
    EXPECT_EQ(db().statementsPrepared(), prepared) << "the kept statement serves every Statement of its text";

    Statement update(db(), QStringLiteral("update AMOSTRA set PEQUENO = ? where CODIGO >= ?"));
    EXPECT_EQ(update.exec({5, 2}).rowsAffected(), 2);
    EXPECT_EQ(update.exec({5, 9}).rowsAffected(), 0);
    EXPECT_EQ(Statement(db(), QStringLiteral("delete from AMOSTRA where CODIGO = 1")).exec().rowsAffected(), 1);

    db().close();
    // outer was built before the connection closed and is run again without being rebuilt. Code 3
    // is the first row that matches, so the scalar is 3.
    EXPECT_EQ(outer.scalar({3}), QVariant(3)) << "a reconnection prepares the text again";
    // The unknown column is reported by the constructor, with no exec() needed.
    EXPECT_THROW(Statement(db(), QStringLiteral("select NADA from AMOSTRA")), DbError) << "a fault in the text";
}

// The engine is asked for a run's row counts only when they are wanted; they stay those
// of that run whatever runs the same text later, ends its transaction or drops the
// kept statements.
TEST_F(StatementTest, RowCountsStayThoseOfTheirOwnRun)
{
    for (int code = 1; code <= 4; ++code)
        insert({code, QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("N%1").arg(code), QVariant(),
                QVariant(), QVariant(), QVariant()});
    const QString update = QStringLiteral("update AMOSTRA set PEQUENO = ? where CODIGO >= ?");
    Statement first(db(), update);
    Statement second(db(), update);
    // Codes 2, 3 and 4 match, so the count is 3. It is asked for only after second has run the
    // same text and matched no row.
    first.exec({1, 2});
    second.exec({1, 9});
    EXPECT_EQ(first.rowsAffected(), 3) << "counted before the same statement ran again";
    EXPECT_EQ(second.rowsAffected(), 0);

    Statement inserted(db(), QStringLiteral("insert into AMOSTRA (CODIGO) values (?)"));
    {
        FbTransaction transaction(db());
        // Only code 4 matches, because code 5 is inserted after this update. Both counts are read
        // once the transaction is over.
        first.exec({2, 4});
        inserted.exec({5});
        transaction.commit();
    }
    EXPECT_EQ(first.rowsAffected(), 1) << "counted after its transaction ended";
    EXPECT_EQ(inserted.rowsAffected(), 1);

    Statement deleted(db(), QStringLiteral("delete from AMOSTRA where CODIGO > ?"));
    // Codes 3, 4 and 5 go, which leaves 1 and 2 for the last update and explains its count of 2.
    deleted.exec({2});
    Statement(db(), QStringLiteral("create table AMOSTRA2 (CODIGO integer)")).exec();
    EXPECT_EQ(deleted.rowsAffected(), 3) << "counted before the kept statements were dropped";
    second.exec({1, 1});
    db().close();
    EXPECT_EQ(second.rowsAffected(), 2) << "counted before the connection closed";
}
