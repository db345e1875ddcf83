/*
 * Checks newly created databases through the data module's own connections and queries: their
 * tables and columns against the schema, how money is stored, the rows present from the start, and
 * that creating them again in the same folder fails without touching what is there. Each test
 * builds its own TestDatabases first and takes its data module from it, so rows inserted by one
 * test are not seen by another.
 */
#include "data/db_error.h"
#include "data/fresh_databases.h"
#include "data/seed_rows.h"
#include "tests/registered_client.h"
#include "tests/test_databases.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::TestDatabases;

namespace {

// Local leaves the switch and is returned after it, which gives the function a result on every
// path without a default label.
FbConnection &connectionOf(TDMTab &dm, Database db)
{
    switch (db) {
    case Database::Main:
        return dm.DalmorQuib;
    case Database::MasterData:
        return dm.DalmorQuibTransFB;
    case Database::Local:
        break;
    }
    return dm.DalmorLocalFB;
}

// Firebird stores unquoted names in upper case, and the list comparison is case-sensitive.
QStringList upper(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << n.toUpper();
    return out;
}

} // namespace

TEST(FreshDatabases, HoldEveryTableWithItsColumnsInOrder)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    const struct {
        Database db;
        // Written out by hand, so a table missing from both the schema and the file is still
        // noticed, as is an extra one in the file.
        int tables;
    } expected[] = {{Database::Main, 51}, {Database::MasterData, 23}, {Database::Local, 7}};
    for (const auto &e : expected) {
        FbConnection &connection = connectionOf(*dm, e.db);
        const QStringList tables = repquib::testing::databaseTables(connection);
        EXPECT_EQ(tables.size(), e.tables) << databaseFileName(e.db).toStdString();
        for (const TableDef *table : schemaTables(e.db)) {
            EXPECT_TRUE(tables.contains(table->name)) << table->name.toStdString();
            // List equality also compares positions, so a column that is present but out of order
            // fails.
            EXPECT_EQ(repquib::testing::databaseColumns(connection, table->name), upper(table->columnNames()))
                << table->name.toStdString();
        }
    }
}

TEST(FreshDatabases, StoreMoneyWithCentsAndKeepOddNames)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    // A 4-byte float can no longer tell cents apart above 131,072.
    const struct {
        const char *table;
        const char *column;
    } money[] = {{"CAPPED", "VALORPEDIDO"}, {"DEBCLI", "VALOR"}, {"NFPED", "VALOR"}, {"COMVEN", "COMISSAOPEDIDO"}};
    for (const auto &m : money) {
        // The column's row names its domain, and the domain holds the scale as a negative power of
        // ten: -4 keeps four decimals, so 150000.37 is held as the integer 1500003700. A float
        // column would give 0.
        const QVariant scale = repquib::testing::scalar(
            dm->DalmorQuib,
            QStringLiteral("select f.rdb$field_scale from rdb$relation_fields r join rdb$fields f "
                           "on f.rdb$field_name = r.rdb$field_source where r.rdb$relation_name = '%1' "
                           "and r.rdb$field_name = '%2'").arg(QLatin1String(m.table), QLatin1String(m.column)));
        EXPECT_EQ(scale.toInt(), -4) << m.table << "." << m.column;
    }
    EXPECT_TRUE(repquib::testing::databaseColumns(dm->DalmorQuib, QStringLiteral("IMPESTEXC"))
                    .contains(QStringLiteral("DESCRCAO")));

    repquib::testing::registerClient(*dm, 1, QStringLiteral("LOJA UM")); // the instalment's client
    dm->QServ.setSql(QStringLiteral("insert into CAPPED (PEDIDO, CODIGOCLIENTE) values (1, 1)")); // and its order
    dm->QServ.execSql();
    dm->QServ.setSql(QStringLiteral("insert into DEBCLI (REPRESENTADA, SEQ, DATAVENCIMENTO, VALOR, NRPEDIDO, "
                                    "SITUACAO, SALDOPEDIDO, CODCLI, CODVEN, TIPO) values "
                                    "(1, 1, current_date, :Valor, 1, 0, 0, 1, 1, 0)"));
    // Above 131,072 a 4-byte float moves in steps of 1/64, so this value would come back as
    // 150000.375.
    dm->QServ.setParam(QStringLiteral("Valor"), 150000.37);
    dm->QServ.execSql();
    EXPECT_DOUBLE_EQ(repquib::testing::scalar(dm->DalmorQuib, QStringLiteral("select VALOR from DEBCLI")).toDouble(),
                     150000.37);
}

TEST(FreshDatabases, HoldTheRowsTheSystemExpects)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();

    dm->QPar.open(); // built-in statement: row 1 of this computer
    // Stops the test here when the row is missing, since the field reads below need one.
    ASSERT_EQ(dm->QPar.recordCount(), 1);
    const QString flags = dm->QPar.asString(QStringLiteral("PARAMETRO"));
    EXPECT_EQ(flags, defaultComputerFlags());
    // The comparison above would accept any default as long as both sides agree; these three lines
    // fix the default itself: 70 characters with a single S, at index 42 counted from zero.
    EXPECT_EQ(flags.size(), 70);
    EXPECT_EQ(flags.count(QLatin1Char('S')), 1);
    EXPECT_EQ(flags.at(42), QLatin1Char('S'));

    dm->QUsu.open();
    ASSERT_EQ(dm->QUsu.recordCount(), 1);
    EXPECT_EQ(dm->QUsu.asInteger(QStringLiteral("CODIGO")), 1);

    dm->QConCop.open();
    ASSERT_EQ(dm->QConCop.recordCount(), 1);
    EXPECT_EQ(dm->QConCop.asInteger(QStringLiteral("CODIGO")), 1);
    EXPECT_TRUE(dm->QConCop.value(QStringLiteral("DATACOPIA")).isNull()) << "no copy has been made yet";
}

TEST(FreshDatabases, NeverReplaceAnExistingFile)
{
    const TestDatabases dbs;
    const QString main = dbs.path(Database::Main);
    // Taken before the second creation and compared before the data module connects, so only
    // createFreshDatabases could have changed it.
    const qint64 size = QFile(main).size();
    EXPECT_THROW(createFreshDatabases(dbs.folder()), DbError);
    EXPECT_EQ(QFile(main).size(), size);

    auto dm = dbs.dataModule();
    // An equal size alone would not show that the contents survived; the file must also still open
    // and hold its one row, not a second seeded one.
    EXPECT_EQ(repquib::testing::scalar(dm->DalmorQuib, QStringLiteral("select count(*) from CONCOP")).toInt(), 1);
}
