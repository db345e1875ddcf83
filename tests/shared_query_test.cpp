/*
 * Exercises SharedQuery through the data module's own queries, on a database that the fixture
 * fills with six clients for each test. The tests either open a query with its built-in SQL or
 * replace that with setSql, then check the current row, filtering, searching, parameters and error
 * texts. The last one puts a QueryModel over a query and reopens the query beneath it.
 */
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/query_model.h"
#include "data/table_rows.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

#include <functional>

using namespace repquib;
using repquib::testing::TestDatabases;

namespace {

class SharedQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = dbs.dataModule();
        // The codes run from 1 to 6 and the tests rely on them. The names mix accents and a
        // lower-case one so that sorting and case rules show, and every situation from 0 to 3
        // occurs.
        const struct {
            int code;
            const char *name;
            int situation;
        } clients[] = {{1, "ZÉLIA MODAS", 0}, {2, "ANTÔNIO CALÇADOS", 2}, {3, "BRUNO INATIVO", 1},
                       {4, "CARLA POTENCIAL", 3}, {5, "ÁGUA BOA CONFECÇÕES", 0}, {6, "bazar da vila", 0}};
        for (const auto &c : clients) {
            insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                      {{QStringLiteral("CODIGO"), c.code},
                       {QStringLiteral("NOME"), QString::fromUtf8(c.name)},
                       {QStringLiteral("SITUACAO"), c.situation}});
        }
    }

    // Walks the query from its first row, so it moves the current row that the query's other users
    // share; an empty result gives an empty list.
    QStringList names(SharedQuery &q)
    {
        QStringList out;
        for (bool ok = q.first(); ok; ok = q.next())
            out << q.asString(QStringLiteral("NOME"));
        return out;
    }

    // Declared before the data module, so that it is destroyed after it.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm;
};

} // namespace

// Clients 3 and 4, in situations 1 and 3, stay out; 0 and 2 are listed. The order follows
// character codes, not the alphabet: Z comes before the lower-case b, and the accented Á after
// both.
TEST_F(SharedQueryTest, ClientListHoldsActiveAndBlockedClientsByName)
{
    dm->QCli.open();
    EXPECT_EQ(names(dm->QCli), (QStringList{QStringLiteral("ANTÔNIO CALÇADOS"), QStringLiteral("ZÉLIA MODAS"),
                                            QStringLiteral("bazar da vila"), QStringLiteral("ÁGUA BOA CONFECÇÕES")}));
}

TEST_F(SharedQueryTest, KeepsACurrentRowAndWalksBothWays)
{
    SharedQuery &q = dm->QCli;
    q.setSql(QStringLiteral("select CODIGO, NOME from CLIENTE order by CODIGO"));
    q.open();
    ASSERT_EQ(q.recordCount(), 6);
    EXPECT_EQ(q.asInteger(QStringLiteral("codigo")), 1) << "opens on the first row; names ignore case";
    // Moving before the first row fails and sets bof, as moving past the last one below fails and
    // sets eof.
    EXPECT_FALSE(q.prior());
    EXPECT_TRUE(q.bof());
    ASSERT_TRUE(q.last());
    EXPECT_EQ(q.asInteger(QStringLiteral("CODIGO")), 6);
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.asInteger(QStringLiteral("CODIGO")), 6) << "stays on the last row at the end";
    EXPECT_THROW(q.value(QStringLiteral("NAOEXISTE")), DbError);

    // An empty result is at its end from the start, and reading even a field it does have throws,
    // since there is no row to read from.
    q.setSql(QStringLiteral("select CODIGO from CLIENTE where CODIGO = 99"));
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_THROW(q.value(QStringLiteral("CODIGO")), DbError) << "no current row";
}

TEST_F(SharedQueryTest, FiltersAndLocates)
{
    SharedQuery &q = dm->QCli;
    q.setSql(QStringLiteral("select CODIGO, NOME, SITUACAO from CLIENTE order by CODIGO"));
    q.open();
    // Situation 0 leaves clients 1, 5 and 6, and the count and the searches see only these.
    q.setFilter([](const RowView &row) { return row.value(QStringLiteral("SITUACAO")).toInt() == 0; });
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.asInteger(QStringLiteral("CODIGO")), 1);
    EXPECT_FALSE(q.locate(QStringLiteral("CODIGO"), 2)) << "filtered out";
    EXPECT_EQ(q.asInteger(QStringLiteral("CODIGO")), 1) << "a failed locate stays put";

    // The first option ignores case and the second accepts the beginning of a value. So "água"
    // with both finds "ÁGUA BOA CONFECÇÕES", which also shows that case is ignored for accented
    // letters, while "ZÉL" finds client 1 only with the second.
    const struct {
        QVariant value;
        LocateOptions options;
        int expected; // 0: not found
    } cases[] = {
        {5, {}, 5},
        {QStringLiteral("bazar da vila"), {}, 6},
        {QStringLiteral("BAZAR DA VILA"), {}, 0},
        {QStringLiteral("BAZAR DA VILA"), {true, false}, 6},
        {QStringLiteral("água"), {true, true}, 5},
        {QStringLiteral("ZÉL"), {false, true}, 1},
        {QStringLiteral("ZÉL"), {false, false}, 0},
    };
    for (const auto &c : cases) {
        // The type of the value picks the field: a number is sought in CODIGO, a text in NOME.
        const bool found = q.locate(c.value.typeId() == QMetaType::Int ? QStringLiteral("CODIGO") : QStringLiteral("NOME"),
                                    c.value, c.options);
        EXPECT_EQ(found, c.expected != 0) << c.value.toString().toStdString();
        if (c.expected) {
            EXPECT_EQ(q.asInteger(QStringLiteral("CODIGO")), c.expected) << c.value.toString().toStdString();
        }
    }

    q.clearFilter();
    EXPECT_EQ(q.recordCount(), 6);
}

TEST_F(SharedQueryTest, ValuesAreBoundNeverExecuted)
{
    // Were this text pasted into the statement, its quote would close the literal and the rest
    // would read as a delete of the clients.
    const QString hostile = QStringLiteral("O'Brien'); delete from CLIENTE; --");
    SharedQuery &q = dm->QGruCli;
    q.setSql({QStringLiteral("insert into GRUCLI values (:CODIGO, :Descricao)")});
    // Parameter names ignore case: the statement spells them :CODIGO and :Descricao.
    q.setParam(QStringLiteral("codigo"), 1);
    q.setParam(QStringLiteral("DESCRICAO"), hostile);
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);

    q.setSql(QStringLiteral("select DESCRICAO, ':Codigo' as LITERAL from GRUCLI where DESCRICAO = :Texto"));
    EXPECT_EQ(q.paramNames(), QStringList{QStringLiteral("Texto")}) << "markers inside quotes are text";
    q.setParam(QStringLiteral("Texto"), hostile);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.asString(QStringLiteral("DESCRICAO")), hostile);
    EXPECT_EQ(q.asString(QStringLiteral("LITERAL")).trimmed(), QStringLiteral(":Codigo"));
    // All six clients are still there, so the delete inside the text was stored and not run.
    EXPECT_EQ(repquib::testing::scalar(dm->DalmorQuib, QStringLiteral("select count(*) from CLIENTE")).toInt(), 6);

    q.setSql(QStringLiteral("select * from GRUCLI where CODIGO = :Codigo"));
    EXPECT_THROW(q.open(), DbError) << "a parameter without a value is refused";
    q.restoreBuiltinSql();
    EXPECT_EQ(q.sqlText(), QStringLiteral("Select * from GRUCLI"));
}

// The engine's errors are in English: a user reads first, in Portuguese, what failed.
TEST_F(SharedQueryTest, EngineErrorsFollowAPortugueseSentence)
{
    // Gives the message of the DbError that the action throws, or an empty text when it throws
    // none, which then fails the checks on how the message starts.
    const auto messageOf = [](const std::function<void()> &action) {
        try {
            action();
        } catch (const DbError &error) {
            return error.message();
        }
        return QString();
    };
    const QString read = messageOf([this] {
        dm->QGruCli.setSql(QStringLiteral("select * from TABELA_QUE_NAO_EXISTE"));
        dm->QGruCli.open();
    });
    EXPECT_TRUE(read.startsWith(QStringLiteral("O banco de dados recusou a operação (QGruCli).\n"))) << read.toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("TABELA_QUE_NAO_EXISTE"))) << "the engine's own words follow";

    // Creating the same table twice must fail. Whether the second statement or the commit reports
    // it, the error leaves the lambda and is caught, so the check below asks only for the common
    // start of the sentence and a line break.
    const QString write = messageOf([this] {
        FbTransaction transaction(dm->DalmorQuib);
        dm->QServ.setSql(QStringLiteral("create table DUAS_VEZES (A integer)"));
        dm->QServ.execSql();
        dm->QServ.setSql(QStringLiteral("create table DUAS_VEZES (A integer)"));
        dm->QServ.execSql();
        transaction.commit();
    });
    EXPECT_TRUE(write.startsWith(QStringLiteral("O banco de dados ")) && write.contains(QStringLiteral("\n")))
        << write.toStdString();
}

// A window may open a query with other columns while another window's grid still shows it, and
// the grid repaints before it is told: each column still shows its own field, or nothing.
TEST_F(SharedQueryTest, AGridShowsItsOwnFieldsWhenAnotherWindowReopensItsQueryWithOtherColumns)
{
    // The grid's columns are in another order than the query's fields: NOME is field 2 but column
    // 0. Once reopened, NOME is field 0 and the only one, so a grid that kept the old positions
    // would read past the row.
    SharedQuery &q = dm->QCli;
    q.setSql(QStringLiteral("select CODIGO, SITUACAO, NOME from CLIENTE order by CODIGO"));
    q.open();
    std::vector<QueryModel::Column> columns(2);
    columns[0].field = QStringLiteral("NOME");
    columns[1].field = QStringLiteral("SITUACAO");
    QueryModel grid(q, columns);
    EXPECT_EQ(grid.data(grid.index(0, 0)).toString(), QStringLiteral("ZÉLIA MODAS"));
    EXPECT_EQ(grid.data(grid.index(1, 1)).toString(), QStringLiteral("2"));

    q.setSql(QStringLiteral("select NOME from CLIENTE where CODIGO = 2"));
    q.open();
    EXPECT_EQ(grid.data(grid.index(0, 0)).toString(), QStringLiteral("ANTÔNIO CALÇADOS"));
    EXPECT_TRUE(grid.data(grid.index(0, 1)).isNull()) << "a field the rows no longer have";
    // Reading by position is lenient, unlike reading by an unknown name: with one field, positions
    // -1, 1 and 5 give null or an empty text and do not throw.
    EXPECT_TRUE(q.value(0, -1).isNull());
    EXPECT_TRUE(q.value(0, 1).isNull());
    EXPECT_TRUE(q.text(0, 5).isEmpty());
}
