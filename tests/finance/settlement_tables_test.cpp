// The three settlement tables: columns, types, nullability and keys as the postings
// and settlements bind them, and what an older database gets when it lacks them.
#include "data/db_error.h"
#include "data/missing_tables.h"
#include "data/schema_upgrade.h"
#include "data/schema.h"
#include "data/statement.h"
#include "tests/registered_client.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

using T = ColumnType;

// One expected column. Types without a length keep size 0, and the test compares that 0 with the
// schema's size too.
struct Column {
    const char *name;
    ColumnType type;
    bool notNull;
    int size = 0;
};

// One expected table. The columns stand in table order, because the checks go by position and the
// inserts below give their values without naming columns.
struct SettlementTable {
    const char *name;
    std::vector<Column> columns;
    QStringList key;
};

// A change to one of these tables in the schema must be repeated here in the same position. In
// DEBCLI the nullable columns are TITULO, NF, DATAPAGAMENTO, NRDIASATRASO and DOCUMENTO, so an
// instalment can be stored before it is paid.
const SettlementTable kSettlementTables[] = {
    {"NFPED",
     {{"REP", T::Integer, true}, {"NF", T::Varchar, true, 16}, {"PEDIDO", T::Integer, true}, {"VALOR", T::Money, true},
      {"DATAPEDIDO", T::Date, true}, {"COMISSAODIGITADA", T::Money, true}, {"DATAFATURAMENTO", T::Date, true},
      {"CODCLI", T::Integer, true}},
     {QStringLiteral("REP"), QStringLiteral("NF")}},
    {"COMVEN",
     {{"PEDIDO", T::Integer, true}, {"SEQ", T::Integer, true}, {"DATAMOVIMENTO", T::Date, true},
      {"CODIGOCLIENTE", T::Integer, true}, {"CODIGOVENDEDOR", T::Integer, true}, {"PERREP", T::Float, true},
      {"PERVEN", T::Float, true}, {"CODIGOREPRESENTADA", T::Integer, true}, {"SALDOPEDIDO", T::Money, true},
      {"VALORENTREGUE", T::Money, true}, {"COMISSAOARECEBER", T::Money, true}, {"COMISSAOPEDIDO", T::Money, true},
      {"COMISSAOVENDEDOR", T::Money, true}, {"COMISSAODOPEDIDO", T::Money, true}, {"COMISSAODIGITADA", T::Money, true},
      {"NF", T::Varchar, true, 16}, {"PEDREP", T::Varchar, true, 16}},
     {QStringLiteral("PEDIDO"), QStringLiteral("SEQ")}},
    {"DEBCLI",
     {{"REPRESENTADA", T::Integer, true}, {"SEQ", T::Integer, true}, {"DATAVENCIMENTO", T::Date, true},
      {"VALOR", T::Money, true}, {"NRPEDIDO", T::Integer, true}, {"SITUACAO", T::Integer, true},
      {"SALDOPEDIDO", T::Money, true}, {"TITULO", T::Varchar, false, 30}, {"CODCLI", T::Integer, true},
      {"CODVEN", T::Integer, true}, {"NF", T::Varchar, false, 20}, {"DATAPAGAMENTO", T::Date, false},
      {"NRDIASATRASO", T::Integer, false}, {"TIPO", T::Integer, true}, {"DOCUMENTO", T::Varchar, false, 20}},
     {QStringLiteral("REPRESENTADA"), QStringLiteral("SEQ")}},
    {"COMNFVEN",
     {{"PEDIDO", T::Integer, true}, {"NF", T::Varchar, true, 16}, {"CODIGOVENDEDOR", T::Integer, true},
      {"COMISSAOPAGA", T::Money, true}, {"SALDOCOMISSAO", T::Money, true}},
     {QStringLiteral("PEDIDO"), QStringLiteral("NF"), QStringLiteral("CODIGOVENDEDOR")}},
};

// The order 1234 of client 152 the instalments and invoices below are of.
void insertInstalmentsOrder(FbConnection &main)
{
    // The number 1234, client 152 and manufacturer 7 are repeated as literals in the inserts of
    // the tests below; change them together.
    Statement(main, QStringLiteral("insert into CAPPED (PEDIDO, CODIGOCLIENTE, CODIGOFORNECEDOR, DATAPEDIDO) values (?, ?, ?, ?)"))
        .exec({1234, 152, 7, QDate(2024, 3, 1)});
}

} // namespace

// Compares the schema's definitions with the expected ones in memory; no database is opened.
TEST(SettlementTables, AreDefinedColumnByColumn)
{
    for (const SettlementTable &expected : kSettlementTables) {
        const TableDef &table = schemaTable(QString::fromLatin1(expected.name));
        EXPECT_EQ(table.database, Database::Main) << expected.name;
        EXPECT_EQ(table.primaryKey, expected.key) << expected.name;
        // ASSERT rather than EXPECT: the loop below indexes both lists with the same i, and a
        // shorter table would be read past its end.
        ASSERT_EQ(table.columns.size(), expected.columns.size()) << expected.name;
        for (std::size_t i = 0; i < expected.columns.size(); ++i) {
            const Column &want = expected.columns[i];
            const ColumnDef &have = table.columns[i];
            // The message counts from 1, so "NFPED #2" is the column NF.
            EXPECT_EQ(have.name, QString::fromLatin1(want.name)) << expected.name << " #" << i + 1;
            EXPECT_EQ(have.type, want.type) << want.name;
            EXPECT_EQ(have.notNull, want.notNull) << want.name;
            EXPECT_EQ(have.size, want.size) << want.name;
        }
    }
}

// Makes an older database by dropping three tables, lets the start's routine create them again,
// then tests the new tables through inserts: exact amounts, and keys that refuse duplicates.
TEST(SettlementTables, AnOlderDatabaseGetsThemWithTheirKeysAndCents)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    registerClient(*dm, 152, QStringLiteral("COMÉRCIO DE CALÇADOS BELA VISTA LTDA")); // the instalments' client
    FbConnection &main = dm->DalmorQuib;
    insertInstalmentsOrder(main);
    for (const char *table : {"NFPED", "COMVEN", "DEBCLI"}) {
        // Each drop has its own transaction, committed before createMissingTables looks for what
        // is missing.
        FbTransaction drop(main);
        Statement(main, QStringLiteral("drop table ") + QLatin1String(table)).exec();
        drop.commit();
    }
    // The result names the tables it made, in this order. COMNFVEN was not dropped and is not in
    // the list.
    EXPECT_EQ(createMissingTables(*dm), (QStringList{QStringLiteral("NFPED"), QStringLiteral("COMVEN"), QStringLiteral("DEBCLI")}));
    for (const SettlementTable &expected : kSettlementTables) {
        if (qstrcmp(expected.name, "COMNFVEN") == 0)
            continue; // not one of the tables the start has always made
        QStringList names;
        for (const Column &c : expected.columns)
            names << QString::fromLatin1(c.name);
        // Names and order both count, since the inserts below fill the columns by position.
        EXPECT_EQ(databaseColumns(main, QString::fromLatin1(expected.name)), names);
    }

    // An instalment keeps its cents, above the range where a 4-byte float would lose them.
    Statement instalment(main, QStringLiteral("insert into DEBCLI values (?, ?, '2024-04-09', ?, 1234, 0, 0, null, 152, 4, "
                                              "null, null, null, 0, null)"));
    // The three markers are REPRESENTADA, SEQ and VALOR. This amount needs all four decimals of a
    // money column.
    instalment.exec({7, 1, 333.3333});
    // Near 150000 a 4-byte float moves in steps of 1/64, so it would hold 150000.375 instead of
    // 150000.37.
    instalment.exec({7, 2, 150000.37});
    instalment.exec({8, 1, 10.0}); // another manufacturer may repeat a number
    // The pair (7, 2) was taken two inserts earlier, while SEQ 1 was accepted under both 7 and 8:
    // the key is manufacturer and number together.
    EXPECT_THROW(instalment.exec({7, 2, 1.0}), DbError) << "within one manufacturer a number never repeats";
    EXPECT_DOUBLE_EQ(scalar(main, QStringLiteral("select VALOR from DEBCLI where REPRESENTADA = 7 and SEQ = 1")).toDouble(),
                     333.3333);
    EXPECT_DOUBLE_EQ(scalar(main, QStringLiteral("select VALOR from DEBCLI where REPRESENTADA = 7 and SEQ = 2")).toDouble(),
                     150000.37);

    // An invoice number exists once per manufacturer, whatever the order.
    Statement invoice(main, QStringLiteral("insert into NFPED values (?, '5501', ?, 100, '2024-03-01', 5, '2024-03-10', 152)"));
    // The markers are REP and PEDIDO; the invoice number is 5501 in each insert.
    invoice.exec({7, 1234});
    invoice.exec({8, 1234});
    // Another order does not help: the key is REP and NF, and (7, 5501) is already there.
    EXPECT_THROW(invoice.exec({7, 1200}), DbError);
}

// A database of an earlier version: bill numbers of 20 characters and no record of what
// invoices credited. The start widens the one and makes the other, keeping the rows.
TEST(SettlementTables, AnEarlierDatabaseIsUpgradedKeepingItsRows)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    registerClient(*dm, 152, QStringLiteral("COMÉRCIO DE CALÇADOS BELA VISTA LTDA")); // the instalments' client
    FbConnection &main = dm->DalmorQuib;
    insertInstalmentsOrder(main);
    // The statements run in this order, each committed by itself, because the old DEBCLI must be
    // gone before a table of the same name is created. Its TITULO has 20 characters where the
    // schema has 30; the other columns match the schema.
    for (const char *sql : {"drop table COMNFVEN", "drop table DEBCLI",
                            "create table DEBCLI (REPRESENTADA integer not null, SEQ integer not null, "
                            "DATAVENCIMENTO date not null, VALOR numeric(18,4) not null, NRPEDIDO integer not null, "
                            "SITUACAO integer not null, SALDOPEDIDO numeric(18,4) not null, TITULO varchar(20), "
                            "CODCLI integer not null, CODVEN integer not null, NF varchar(20), DATAPAGAMENTO date, "
                            "NRDIASATRASO integer, TIPO integer not null, DOCUMENTO varchar(20), "
                            "primary key (REPRESENTADA, SEQ))"}) {
        FbTransaction ddl(main);
        Statement(main, QString::fromLatin1(sql)).exec();
        ddl.commit();
    }
    // This row goes in before the upgrade, to prove that widening the column keeps the data.
    Statement(main, QStringLiteral("insert into DEBCLI values (7, 999, '2024-04-09', 10, 1234, 0, 0, '5501/999', 152, 4, "
                                   "'5501', null, 0, 0, ' ')"))
        .exec();

    // A table that was made is reported by its name, a column that was widened as TABLE.COLUMN.
    EXPECT_EQ(upgradeSchema(*dm), (QStringList{QStringLiteral("COMNFVEN"), QStringLiteral("DEBCLI.TITULO")}));
    EXPECT_TRUE(upgradeSchema(*dm).isEmpty()) << "the next start finds nothing to do";

    // No where clause is needed yet: the table holds just the one row from before the upgrade.
    EXPECT_EQ(scalar(main, QStringLiteral("select TITULO from DEBCLI")).toString(), QStringLiteral("5501/999"));
    // The widest bill number: an invoice of 16 characters and a ten-digit instalment number.
    const QString titulo = QStringLiteral("ABCDEFGHIJKLMNOP/2147483647");
    // The text is 16 + 1 + 10 = 27 characters long: too much for the old 20, within the new 30.
    Statement(main, QStringLiteral("insert into DEBCLI values (7, 1000, '2024-04-09', 10, 1234, 0, 0, ?, 152, 4, "
                                   "'5501', null, 0, 0, ' ')"))
        .exec({titulo});
    EXPECT_EQ(scalar(main, QStringLiteral("select TITULO from DEBCLI where SEQ = 1000")).toString(), titulo);
    // The table made by the upgrade has its columns in the same order as the list at the top.
    EXPECT_EQ(databaseColumns(main, QStringLiteral("COMNFVEN")),
              (QStringList{QStringLiteral("PEDIDO"), QStringLiteral("NF"), QStringLiteral("CODIGOVENDEDOR"),
                           QStringLiteral("COMISSAOPAGA"), QStringLiteral("SALDOCOMISSAO")}));
}

} // namespace repquib::testing
