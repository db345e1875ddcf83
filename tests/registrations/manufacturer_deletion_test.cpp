/*
 * Fills two databases with matching rows for manufacturers 2 and 3, deletes manufacturer 2, and
 * checks what goes, what stays and that a failure undoes the whole deletion. The two table lists
 * drive the filling, the counting and the checks, so a table added to a list is covered in all
 * three. The keys are chosen so that rows of the two manufacturers can be told apart, except where
 * consignment numbers are made to collide with order numbers on purpose. The failure tests step in
 * through the callback that reports each cleared table, and compare row counts over both
 * databases.
 */
#include "registrations/manufacturer_deletion.h"

#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/schema.h"
#include "data/statement.h"
#include "tests/registered_client.h"
#include "tests/registrations/registration_fixture.h"

#include <QDate>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <map>

using namespace repquib;
using repquib::testing::RegistrationFixture;
using repquib::testing::scalar;

namespace {

// Every table the delete clears, with the column naming the manufacturer or the
// order (PEDIDO) it belongs to.
const std::vector<std::pair<const char *, const char *>> kTables = {
    {"CAPPED", "CODIGOFORNECEDOR"}, {"PERMUL", "PEDIDO"},          {"PERMULFIN", "PEDIDO"},
    {"IMPPED", "PEDIDO"},           {"MOVESTS", "PEDIDO"},         {"COMVEN", "PEDIDO"},
    {"RATCOM", "PEDIDO"},
    {"DEBCLI", "REPRESENTADA"},     {"NFPED", "REP"},              {"IMPPROEXC", "REPRESENTADA"},
    {"NUMCLI", "CODIGOREPRES"},     {"VENREPCLI", "CODREP"},       {"VENREPCOM", "CODREP"},
    {"CONPGT", "REP"},              {"REPTAM", "CODIGOREP"},       {"SUBTRIEMPCLI", "CODREP"},
    {"CLASSE", "REPRESENTADA"},     {"LINHA", "REPRESENTADA"},     {"PRODUTO", "COD_LINHA"},
    {"PREPRO", "LINHA"},            {"CORPRO", "CODIGOFORNECEDOR"}, {"TAMPRO", "CODIGOFORNECEDOR"},
    {"COR", "REP"},                 {"REPRES", "CODIGO"},
};

// Rows that name the manufacturer and stay: the clients' remarks for it and its option flags.
const std::vector<std::pair<const char *, const char *>> kKept = {{"CLIOBS", "CODREP"}, {"PAREMP", "CODIGO"}};

// These tables are created by the fixture itself in the main database, so they are counted there
// directly and not through the schema as the others are.
const char *const kConsignment[] = {"CONSIGCAP", "CONSIGPERMUL", "CONSIGPERMULFIN", "CONSIGCOR"};

// Manufacturer 2 is the one deleted in these tests; manufacturer 3 has the same set of rows and
// shows whether a delete reaches too far.
class ManufacturerDeletionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the loop, since addManufacturer already inserts into these tables.
        createConsignmentTables();
        for (const int m : {2, 3}) {
            // The client whose code the manufacturer's rows carry.
            repquib::testing::registerClient(f.dm(), m, QStringLiteral("CLIENTE %1 DE CALÇADOS").arg(m));
            addManufacturer(m);
        }
        // A client's contact that happens to carry code 2 stays.
        f.insert(QStringLiteral("CONTATOS"), contact(9, 1, 2));
    }

    // The rows of one manufacturer are spread over two databases. The schema says which one holds
    // a table, so the checks need no list of their own.
    FbConnection &connectionOf(const QString &table)
    {
        return schemaTable(table).database == Database::Main ? f.dm().DalmorQuib : f.dm().DalmorQuibTransFB;
    }

    // Values are bound to the question marks in the order given. ASSERT_TRUE returns from this
    // helper only: a failed statement is recorded as a failure, but the calling test goes on.
    void exec(FbConnection &connection, const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(connection.sqlDatabase());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << sql.toStdString();
    }

    void createConsignmentTables()
    {
        FbConnection &db = f.dm().DalmorQuib;
        db.open();
        {
            FbTransaction transaction(db);
            // CONSIGCAP is the only one of the four that names the manufacturer. The other three
            // carry just the consignment number, so their rows can be traced to a manufacturer
            // only through it.
            exec(db, QStringLiteral("create table CONSIGCAP (PEDIDO integer, CODIGOFORNECEDOR integer)"));
            for (const char *detail : {"CONSIGPERMUL", "CONSIGPERMULFIN", "CONSIGCOR"})
                exec(db, QStringLiteral("create table %1 (PEDIDO integer)").arg(QLatin1String(detail)));
            // Firebird lets rows be written to a new table only once its creation is committed, so
            // this has to happen before the first insert.
            transaction.commit();
        }
    }

    // ASSOCIA tells whose code CODASS is: 0 for a manufacturer, 1 for a client. The same CODASS
    // can therefore stand for two different owners.
    static QVariantMap contact(int code, int associa, int owner)
    {
        return {{"CODIGO", code}, {"ASSOCIA", associa}, {"CODASS", owner}, {"NOME", "N"}, {"CARGO", "C"},
                {"TELEFONE", "T"}, {"RAMAL", "R"}, {"CELULAR", "C"}, {"EMAIL", "E"}, {"DIAMESANI", "00/00"},
                {"OBSERVACAO", "O"}};
    }

    // One row in every table for manufacturer m: integers default to m (so keys
    // differ between the two manufacturers), the order is 10 * m.
    void addManufacturer(int m)
    {
        // A copy, because the kept tables are added to it and the shared list must stay as it is.
        std::vector<std::pair<const char *, const char *>> tables = kTables;
        tables.insert(tables.end(), kKept.begin(), kKept.end());
        for (const auto &[name, column] : tables) {
            const TableDef &table = schemaTable(QLatin1String(name));
            QVariantMap row;
            for (const ColumnDef &c : table.columns) {
                // Each column gets a value by its type, so the rows follow the schema without
                // being spelled out here. Timestamps and blobs are left out of the row.
                switch (c.type) {
                case ColumnType::Integer: row[c.name] = m; break;
                case ColumnType::Float:
                case ColumnType::Money:
                case ColumnType::Decimal: row[c.name] = 1.0; break;
                case ColumnType::Date: row[c.name] = QDate(2026, 1, 2); break;
                case ColumnType::Timestamp: break;
                case ColumnType::Varchar: row[c.name] = QStringLiteral("X"); break;
                case ColumnType::TextBlob:
                case ColumnType::BinaryBlob: break;
                }
            }
            // Runs after the loop so that it replaces the m given there. For manufacturer 2 the
            // order is 20 and for manufacturer 3 it is 30, which keeps order numbers distinct from
            // manufacturer codes.
            if (QLatin1String(column) == QLatin1String("PEDIDO") || table.column(QStringLiteral("PEDIDO")))
                row[QStringLiteral("PEDIDO")] = 10 * m;
            if (table.column(QStringLiteral("NRPEDIDO"))) // an instalment of that order
                row[QStringLiteral("NRPEDIDO")] = 10 * m;
            f.insert(table.name, row);
        }
        // With the client's contact 9 added in SetUp, the table ends up with three rows: codes 2,
        // 3 and 9.
        f.insert(QStringLiteral("CONTATOS"), contact(m, 0, m));
        // Consignment numbers run on their own: manufacturer 3's consignment carries
        // the number of manufacturer 2's ordinary order.
        FbConnection &db = f.dm().DalmorQuib;
        // Manufacturer 2 gets consignment 10 * (5 - 2) = 30 and manufacturer 3 gets 20, the
        // reverse of their order numbers 20 and 30.
        const int consignment = 10 * (5 - m);
        exec(db, QStringLiteral("insert into CONSIGCAP values (?, ?)"), {consignment, m});
        for (const char *detail : {"CONSIGPERMUL", "CONSIGPERMULFIN", "CONSIGCOR"})
            exec(db, QStringLiteral("insert into %1 values (?)").arg(QLatin1String(detail)), {consignment});
    }

    // A picture of both databases as rows per table, which two calls can compare as a whole. It
    // sees rows added or missing, not changed contents.
    std::map<QString, int> counts()
    {
        std::map<QString, int> result;
        std::vector<std::pair<const char *, const char *>> tables = kTables;
        tables.insert(tables.end(), kKept.begin(), kKept.end());
        for (const auto &[name, column] : tables) {
            const QString table = QLatin1String(name);
            result[table] = scalar(connectionOf(table), QStringLiteral("select count(*) from %1").arg(table)).toInt();
        }
        for (const char *name : kConsignment)
            result[QLatin1String(name)] =
                scalar(f.dm().DalmorQuib, QStringLiteral("select count(*) from %1").arg(QLatin1String(name))).toInt();
        // Contacts are in neither list, because they are checked by owner and not by a single
        // column.
        result[QStringLiteral("CONTATOS")] = f.count(QStringLiteral("CONTATOS"));
        return result;
    }

    RegistrationFixture f;
};

TEST_F(ManufacturerDeletionTest, RemovesEverythingOfOneManufacturerAndNothingOfTheOther)
{
    ManufacturerDeletion deletion(f.dm());
    QStringList captions;
    // Collects the captions in the order they are announced, to compare the sequence of the groups
    // at the end.
    deletion.groupStarted = [&](const QString &caption) { captions << caption; };
    deletion.run(2);

    for (const auto &[name, column] : kTables) {
        const QString table = QLatin1String(name);
        SCOPED_TRACE(table.toStdString());
        FbConnection &db = connectionOf(table);
        // The two-argument arg fills the table and the column in one step and leaves %3 open, so
        // the same text serves for both manufacturers below.
        const QString where = QStringLiteral("select count(*) from %1 where %2 = %3").arg(table, QLatin1String(column));
        // Tables tied to an order are searched by its number, 20 or 30; the rest by the
        // manufacturer's code, 2 or 3.
        const bool byOrder = QLatin1String(column) == QLatin1String("PEDIDO");
        EXPECT_EQ(scalar(db, where.arg(byOrder ? 20 : 2)).toInt(), 0);
        EXPECT_EQ(scalar(db, where.arg(byOrder ? 30 : 3)).toInt(), 1);
    }
    FbConnection &db = f.dm().DalmorQuib;
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from CONSIGCAP where CODIGOFORNECEDOR = 2")).toInt(), 0);
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from CONSIGCAP where CODIGOFORNECEDOR = 3")).toInt(), 1);
    for (const char *detail : {"CONSIGPERMUL", "CONSIGPERMULFIN", "CONSIGCOR"}) {
        SCOPED_TRACE(detail);
        // 30 is the consignment of manufacturer 2, so its rows go, although 30 is also the order
        // number of manufacturer 3.
        EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from %1 where PEDIDO = 30").arg(QLatin1String(detail))).toInt(), 0);
        // The consignment discounts are also deleted by the numbers of the manufacturer's
        // orders, whichever consignment carries them.
        const int kept = QLatin1String(detail) == QLatin1String("CONSIGPERMULFIN") ? 0 : 1;
        // 20 is the consignment of manufacturer 3 and at the same time the order of manufacturer
        // 2. The rows stay in CONSIGPERMUL and CONSIGCOR, but the one in CONSIGPERMULFIN goes with
        // the order.
        EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from %1 where PEDIDO = 20").arg(QLatin1String(detail))).toInt(), kept);
    }
    for (const auto &[name, column] : kKept) {
        SCOPED_TRACE(name);
        const QString table = QLatin1String(name);
        EXPECT_EQ(scalar(connectionOf(table), QStringLiteral("select count(*) from %1 where %2 = 2").arg(table, QLatin1String(column)))
                      .toInt(),
                  1);
    }
    // ASSOCIA is part of the condition because the client's contact 9 also carries code 2 and
    // would otherwise be counted too.
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from CONTATOS where ASSOCIA = 0 and CODASS = 2")).toInt(), 1)
        << "the manufacturer's contacts stay";
    EXPECT_EQ(f.count(QStringLiteral("CONTATOS")), 3);
    EXPECT_EQ(captions, (QStringList{"PEDIDOS", "CONSIGNAÇÃO", "COLEÇÃO", "PRODUTO", "PREPRO", "CORPRO", "TAMANHOS", "CORES"}));
}

TEST_F(ManufacturerDeletionTest, AFailureOnTheWayLeavesBothDatabasesAsTheyWere)
{
    const std::map<QString, int> before = counts();
    // The deletion is stopped at three different tables, the last being the manufacturer's own
    // row. The counts must match after each stop, so each pass also starts from the full set of
    // rows.
    for (const QString &failingAt : {QStringLiteral("CONSIGPERMULFIN"), QStringLiteral("COR"), QStringLiteral("REPRES")}) {
        SCOPED_TRACE(failingAt.toStdString());
        ManufacturerDeletion deletion(f.dm());
        // An exception thrown in the callback comes out of run like an error of the database
        // itself.
        deletion.tableDeleted = [&](const QString &table) {
            if (table == failingAt)
                throw DbError(QStringLiteral("falha"));
        };
        EXPECT_THROW(deletion.run(2), DbError);
        EXPECT_EQ(counts(), before);
    }
}

// The master-data database lost at the very end, before anything was committed (its connection
// cut, as a server restarted would): the orders in the main database stay with the registration
// that stays in the other.
TEST_F(ManufacturerDeletionTest, TheMasterDataDatabaseLostAtTheEndLeavesBothAsTheyWere)
{
    const std::map<QString, int> before = counts();
    FbConnection &masterData = f.dm().DalmorQuibTransFB;
    // Firebird's number for this very connection. It is read beforehand, because the callback
    // needs it to name the connection to cut, and it holds only while that connection stays open.
    const QVariant attachment = scalar(masterData, QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE"));
    ManufacturerDeletion deletion(f.dm());
    deletion.tableDeleted = [&](const QString &table) {
        // Waits for the last table, so the deletes are all done and only the commit is left when
        // the connection goes.
        if (table != QLatin1String("REPRES"))
            return;
        // A second data module on the same folder, because the cut has to come from a connection
        // other than the one being cut.
        TDMTab monitor;
        monitor.useDatabasesIn(f.databases().folder());
        // Deleting a row of MON$ATTACHMENTS makes the Firebird server end that connection. The
        // deletion's next use of it then fails.
        Statement(monitor.DalmorQuibTransFB, QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?"))
            .exec({attachment});
    };
    EXPECT_THROW(deletion.run(2), DbError);
    masterData.close(); // counted through a connection of its own
    EXPECT_EQ(counts(), before);
}

TEST_F(ManufacturerDeletionTest, OwnCompanyIsRefusedAndFreshDatabasesWithoutDocumentTablesWork)
{
    const std::map<QString, int> before = counts();
    // The lowest code that may be deleted is 2. The refusal is an exception, raised before a row
    // is touched, as the counts below confirm.
    for (const int code : {1, 0, -5})
        EXPECT_THROW(ManufacturerDeletion(f.dm()).run(code), DbError);
    EXPECT_EQ(counts(), before);

    // This second fixture does not create the consignment tables, so the deletion has to manage
    // without them and still remove the manufacturer's row.
    RegistrationFixture fresh;
    fresh.insert(QStringLiteral("REPRES"), {{"CODIGO", 4}, {"NOME", "X"}});
    ManufacturerDeletion(fresh.dm()).run(4);
    EXPECT_EQ(fresh.count(QStringLiteral("REPRES")), 0);
}

} // namespace
