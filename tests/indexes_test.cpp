/*
 * Checks that a fresh set of databases holds the indexes the schema lists, and that an older one
 * gets those it lacks. The second test makes its older databases by dropping indexes, lets
 * createMissingIndexes build them over two calls, and compares the order of the clients before and
 * after. The helpers work through the query they are given, so each call replaces the statement it
 * held.
 */
#include "data/missing_tables.h"
#include "data/table_rows.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

void run(SharedQuery &query, const QString &sql)
{
    // Firebird does the work of a create or drop index at the commit, so each statement gets a
    // transaction of its own, committed before the next one runs.
    FbTransaction transaction(query.connection());
    query.setSql(sql);
    query.execSql();
    transaction.commit();
}

bool hasIndex(FbConnection &connection, const QString &name)
{
    // The engine stores unquoted names in capitals, so the name must be given in capitals to
    // match.
    return scalar(connection, QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = '%1'").arg(name))
               .toInt()
        == 1;
}

// The codes of the list in the order the statement gives them.
std::vector<int> codesOf(SharedQuery &query, const QString &orderBy)
{
    // A client whose Situacao is 1, 3 or null is left out, since a comparison with null is not
    // true.
    query.setSql({QStringLiteral("select Codigo, NOME, CIDADE from CLIENTE"),
                  QStringLiteral("where Situacao <> 1 and Situacao <> 3"), orderBy});
    query.open();
    std::vector<int> codes;
    for (int i = 0; i < query.recordCount(); ++i)
        codes.push_back(query.value(i, 0).toInt());
    return codes;
}

} // namespace

TEST(Indexes, FreshDatabasesHoldEveryIndex)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    for (const IndexDef &index : schemaIndexes()) {
        FbConnection &connection = schemaTable(index.table).database == Database::Main ? dm->DalmorQuib
                                                                                        : dm->DalmorQuibTransFB;
        EXPECT_TRUE(hasIndex(connection, index.name)) << index.name.toStdString();
    }
    EXPECT_TRUE(createMissingIndexes(*dm).isEmpty());
}

TEST(Indexes, AnOlderDatabaseGetsTheMissingOnesAndKeepsItsRowsInTheSameOrder)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    const struct {
        int code;
        const char *name;
        const char *city;
        int situation;
    } clients[] = {{1, "ZÉLIA MODAS", "SÃO PAULO", 0},    {2, "ANTÔNIO CALÇADOS", "BAURU", 2},
                   {3, "BRUNO INATIVO", "CAMPINAS", 1},   {4, "bazar da vila", "ARARAQUARA", 0},
                   {5, "ÁGUA BOA CONFECÇÕES", "FRANCA", 0}, {6, "ANA", "", 0},
                   {7, "ANA MARIA", "MARÍLIA", 0}};
    for (const auto &c : clients) {
        insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                  {{QStringLiteral("CODIGO"), c.code}, {QStringLiteral("NOME"), QString::fromUtf8(c.name)},
                   {QStringLiteral("CIDADE"), QString::fromUtf8(c.city)}, {QStringLiteral("SITUACAO"), c.situation}});
    }
    // An older database: none of the indexes but one, and its own index on NOME.
    for (const IndexDef *index : schemaIndexes(Database::Main)) {
        if (index->name != QLatin1String("IX_CLIENTE_EMAIL"))
            run(dm->QServ, QStringLiteral("drop index ") + index->name);
    }
    SharedQuery masterData(QStringLiteral("Q"), dm->DalmorQuibTransFB);
    for (const IndexDef *index : schemaIndexes(Database::MasterData))
        run(masterData, QStringLiteral("drop index ") + index->name);
    run(dm->QServ, QStringLiteral("create index MEU_INDICE on CLIENTE (NOME)"));

    const std::vector<int> byName = codesOf(dm->QCli, QStringLiteral("ORDER BY NOME"));
    const std::vector<int> byCity = codesOf(dm->QCli, QStringLiteral("ORDER BY CIDADE"));
    // The order is by character code: capitals first (ANA, ANA MARIA, ANTÔNIO, ZÉLIA), then the
    // small b of client 4, then the Á of client 5. Client 3 is missing because its situation is 1.
    ASSERT_EQ(byName, (std::vector<int>{6, 7, 2, 1, 4, 5}));

    QStringList expected;
    for (const IndexDef &index : schemaIndexes()) {
        if (index.name != QLatin1String("IX_CLIENTE_EMAIL") && index.name != QLatin1String("IX_CLIENTE_NOME"))
            expected << index.name;
    }
    // Asked to stop (the program is ending), the job stops after the index it was building.
    int asked = 0;
    // The function answers false twice and true from its third call on, so two indexes are built
    // before the job stops.
    const QStringList first = createMissingIndexes(*dm, [&asked] { return ++asked > 2; });
    EXPECT_EQ(first, expected.mid(0, 2));
    EXPECT_EQ(first + createMissingIndexes(*dm), expected)
        << "an index on the same column, or of the same name, is kept";
    EXPECT_TRUE(hasIndex(dm->DalmorQuib, QStringLiteral("MEU_INDICE")));
    EXPECT_FALSE(hasIndex(dm->DalmorQuib, QStringLiteral("IX_CLIENTE_NOME")));
    EXPECT_TRUE(createMissingIndexes(*dm).isEmpty()) << "the second start finds them all";

    // No two listed clients share a name or a city, so each order has one right answer, whether
    // the engine sorts the rows or walks a new index.
    EXPECT_EQ(codesOf(dm->QCli, QStringLiteral("ORDER BY NOME")), byName);
    EXPECT_EQ(codesOf(dm->QCli, QStringLiteral("ORDER BY CIDADE")), byCity);
}
