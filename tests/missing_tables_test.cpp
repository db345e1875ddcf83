#include "data/db_error.h"
#include "data/missing_tables.h"
#include "data/schema_upgrade.h"
#include "data/statement.h"
#include "tests/test_databases.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

void dropTable(SharedQuery &query, const QString &table)
{
    FbTransaction transaction(query.connection());
    query.setSql(QStringLiteral("drop table ") + table);
    query.execSql();
    transaction.commit();
}

int rows(FbConnection &connection, const QString &table)
{
    return scalar(connection, QStringLiteral("select count(*) from ") + table).toInt();
}

const QStringList allFifteen = {
    QStringLiteral("LOTEEFETIVADO"), QStringLiteral("CARGA"), QStringLiteral("NOMECARGAPEDIDOS"),
    QStringLiteral("NOMECARGA"), QStringLiteral("SEGMENTO"), QStringLiteral("SEGCLI"), QStringLiteral("NFPED"),
    QStringLiteral("COMVEN"), QStringLiteral("DEBCLI"), QStringLiteral("VENREPCLI"),
    QStringLiteral("SUBTRIEMPCLI"), QStringLiteral("VENREPCOM"), QStringLiteral("CONCOP"),
    QStringLiteral("CONTATOS"), QStringLiteral("IMPESTEXC")};

} // namespace

TEST(MissingTables, AnOldDatabaseGetsAllFifteenAndKeepsItsData)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    for (const StartupTable &entry : startupTables(*dm))
        dropTable(*entry.create, entry.table);
    dm->QServ.setSql(QStringLiteral("insert into GRUCLI values (:Codigo, :Descricao)"));
    dm->QServ.setParam(QStringLiteral("Codigo"), 7);
    dm->QServ.setParam(QStringLiteral("Descricao"), QStringLiteral("ATACADO"));
    dm->QServ.execSql();

    EXPECT_EQ(createMissingTables(*dm), allFifteen);

    for (const StartupTable &entry : startupTables(*dm)) {
        entry.check->restoreBuiltinSql();
        EXPECT_NO_THROW(entry.check->open()) << entry.table.toStdString();
    }
    ASSERT_EQ(rows(dm->DalmorQuib, QStringLiteral("CONCOP")), 1);
    dm->QConCop.restoreBuiltinSql();
    dm->QConCop.open();
    EXPECT_EQ(dm->QConCop.asInteger(QStringLiteral("CODIGO")), 1);
    EXPECT_TRUE(dm->QConCop.value(QStringLiteral("DATACOPIA")).isNull());
    EXPECT_EQ(rows(dm->DalmorQuib, QStringLiteral("GRUCLI")), 1);
    EXPECT_TRUE(repquib::testing::databaseColumns(dm->DalmorQuib, QStringLiteral("IMPESTEXC"))
                    .contains(QStringLiteral("DESCRCAO")));
}

TEST(MissingTables, CompleteDatabaseIsLeftAlone)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    dm->QServ.setSql(QStringLiteral("update CONCOP set DATACOPIA = :Data where CODIGO = 1"));
    dm->QServ.setParam(QStringLiteral("Data"), QDate(2024, 3, 10));
    dm->QServ.execSql();

    EXPECT_TRUE(createMissingTables(*dm).isEmpty());
    EXPECT_EQ(rows(dm->DalmorQuib, QStringLiteral("CONCOP")), 1);
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select DATACOPIA from CONCOP")).toDate(), QDate(2024, 3, 10));
}

TEST(MissingTables, OnlyTheMissingOneIsCreated)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    dropTable(dm->QContatos, QStringLiteral("CONTATOS"));
    EXPECT_EQ(createMissingTables(*dm), QStringList{QStringLiteral("CONTATOS")});
    EXPECT_EQ(repquib::testing::databaseColumns(dm->DalmorQuib, QStringLiteral("CONTATOS")).size(), 11);
    // A check that passes leaves its query open on the table's rows.
    EXPECT_TRUE(dm->QImpEst.isActive());
    EXPECT_TRUE(dm->QConCop.isActive());
}

TEST(MissingTables, UnreachableDatabaseStopsTheChecks)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    dm->DalmorQuib.setDatabase(dbs.root() + QStringLiteral("/nao-existe/DALMORQUIB_FB.FDB"));
    EXPECT_THROW(createMissingTables(*dm), DbError);
}

// A database that has the marks of the clients made on this computer gets those of the clients a pull
// kept though the server lacked them, and of the clients it held when it got the marks, none marked.
// A mark goes with its client, whichever road deletes it.
TEST(MissingTables, AnOlderDatabaseGetsTheMarksOfClientsMadeHereThatGoWithTheirClients)
{
    for (const char *mark : {"CLILOC", "CLIAUSCEN", "CLIORIDES"}) {
        SCOPED_TRACE(mark);
        const QString table = QLatin1String(mark);
        const TestDatabases dbs;
        auto dm = dbs.dataModule();
        dropTable(dm->QServ, table);
        for (int code : {1, 2})
            Statement(dm->DalmorQuib, QStringLiteral("insert into CLIENTE (CODIGO, NOME) values (?, 'LOJA')")).exec({code});

        EXPECT_EQ(upgradeSchema(*dm), QStringList{table});
        EXPECT_EQ(rows(dm->DalmorQuib, QStringLiteral("CLIENTE")), 2) << "the clients stay";
        EXPECT_EQ(rows(dm->DalmorQuib, table), 0);

        for (int code : {1, 2})
            Statement(dm->DalmorQuib, QStringLiteral("insert into %1 (CODIGO) values (?)").arg(table)).exec({code});
        Statement(dm->DalmorQuib, QStringLiteral("delete from CLIENTE where CODIGO = 1")).exec();
        EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select list(CODIGO) from %1").arg(table)).toString(),
                  QStringLiteral("2"))
            << "a mark goes with its client";
        EXPECT_THROW(Statement(dm->DalmorQuib, QStringLiteral("insert into %1 (CODIGO) values (9)").arg(table)).exec(),
                     DbError)
            << "only a client that exists is marked";
    }
}

// A database older than the marks of the clients made here gets them all, and every client it holds
// is of unknown origin (made here or received, nothing tells); the clients registered later are not.
TEST(MissingTables, ADatabaseOlderThanTheClientMarksHoldsItsClientsAsOfUnknownOrigin)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    for (const char *mark : {"CLILOC", "CLIAUSCEN", "CLIORIDES"})
        dropTable(dm->QServ, QLatin1String(mark));
    for (int code : {1, 2})
        Statement(dm->DalmorQuib, QStringLiteral("insert into CLIENTE (CODIGO, NOME) values (?, 'LOJA')")).exec({code});

    EXPECT_EQ(upgradeSchema(*dm), (QStringList{QStringLiteral("CLILOC"), QStringLiteral("CLIAUSCEN"), QStringLiteral("CLIORIDES")}));
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select list(CODIGO) from (select CODIGO from CLIORIDES order by 1)")).toString(),
              QStringLiteral("1,2"));
    EXPECT_EQ(rows(dm->DalmorQuib, QStringLiteral("CLILOC")), 0);
    Statement(dm->DalmorQuib, QStringLiteral("insert into CLIENTE (CODIGO, NOME) values (3, 'LOJA')")).exec();
    EXPECT_TRUE(upgradeSchema(*dm).isEmpty());
    EXPECT_EQ(rows(dm->DalmorQuib, QStringLiteral("CLIORIDES")), 2) << "marked once, when the marks came";
}

// An older database gets the tables that mark orders (from the central office, the switches a
// posted order was stored under, the figures a received order kept as its sender stored them, the
// items a load set at the sender, the central office's number of its order stored here under
// another, when each order of the central office came), none marked; a mark goes with its order.
TEST(MissingTables, AnOlderDatabaseGetsTheMarksOfOrdersThatGoWithTheirOrders)
{
    for (const char *mark : {"PEDCEN", "PEDPAREMP", "PEDVALREM", "IMPCARREM", "PEDCENNUM", "PEDCENCHE"}) {
        SCOPED_TRACE(mark);
        const QString table = QLatin1String(mark);
        // The items a load set are marked one by one.
        const QString columns = table == QLatin1String("IMPCARREM") ? QStringLiteral("(PEDIDO, ITEM) values (?, 1)")
                                                                   : QStringLiteral("(PEDIDO) values (?)");
        const TestDatabases dbs;
        auto dm = dbs.dataModule();
        dropTable(dm->QServ, table);
        for (int pedido : {1, 2})
            Statement(dm->DalmorQuib, QStringLiteral("insert into CAPPED (PEDIDO) values (?)")).exec({pedido});

        EXPECT_EQ(upgradeSchema(*dm), QStringList{table});
        EXPECT_TRUE(upgradeSchema(*dm).isEmpty()) << "a table that exists is left alone";
        EXPECT_EQ(rows(dm->DalmorQuib, QStringLiteral("CAPPED")), 2) << "the orders stay";
        EXPECT_EQ(rows(dm->DalmorQuib, table), 0);

        for (int pedido : {1, 2})
            Statement(dm->DalmorQuib, QStringLiteral("insert into %1 %2").arg(table, columns)).exec({pedido});
        Statement(dm->DalmorQuib, QStringLiteral("delete from CAPPED where PEDIDO = 1")).exec();
        EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select list(PEDIDO) from %1").arg(table)).toString(),
                  QStringLiteral("2"))
            << "a mark goes with its order";
        EXPECT_THROW(Statement(dm->DalmorQuib, QStringLiteral("insert into %1 %2").arg(table, columns)).exec({9}),
                     DbError)
            << "only an order that exists is marked";
    }
}
