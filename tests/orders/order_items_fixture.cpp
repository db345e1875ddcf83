/*
 * Gives a test suite one data module over its own set of databases, and writes and reads order
 * rows through it. The suite setup builds the pair once and nothing is cleared between tests, so
 * tests keep apart by taking a new order number first and passing it to the item, percentage and
 * query helpers. The inserts go through the table definitions of the schema, while the reads run
 * plain SQL on the main connection.
 */
#include "tests/orders/order_items_fixture.h"

#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "orders/posted_figures.h"
#include "tests/registered_client.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace repquib::testing {

TestDatabases *OrderTest::s_databases = nullptr;
TDMTab *OrderTest::s_dm = nullptr;
// Raised before use, so the first order is 1001. The teardown leaves it alone, so a later suite in
// the same process goes on counting.
int OrderTest::s_lastOrder = 1000;

void OrderTest::SetUpTestSuite()
{
    s_databases = new TestDatabases;
    // release() hands the module over to the raw pointer, so the teardown has to delete it.
    s_dm = s_databases->dataModule().release();
    // The client of every order of the suite.
    registerClient(*s_dm, kOrdersClient, QStringLiteral("CONFECÇÕES ÁGUA BOA LTDA"));
}

void OrderTest::TearDownTestSuite()
{
    // The module goes before the databases it was made from, the reverse of the setup.
    delete s_dm;
    s_dm = nullptr;
    delete s_databases;
    s_databases = nullptr;
}

int OrderTest::newOrder(int manufacturer)
{
    const int pedido = ++s_lastOrder;
    insertRow(s_dm->QServ, schemaTable(QStringLiteral("CAPPED")),
              {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("CODIGOFORNECEDOR"), manufacturer},
               {QStringLiteral("CODIGOCLIENTE"), kOrdersClient}, {QStringLiteral("VALORPEDIDO"), 999.0},
               {QStringLiteral("QTDTOTAL"), 9.0}, {QStringLiteral("SEL"), QStringLiteral("X")},
               {QStringLiteral("TABIND"), 3}, {QStringLiteral("PEDIDOREP"), QStringLiteral("R-1")},
               {QStringLiteral("DATAPEDIDO"), QDate(2026, 12, 12)}, {QStringLiteral("OBSERVACAO"), QByteArray("antiga")}});
    return pedido;
}

int OrderTest::orderTypedByItsTotal(int manufacturer)
{
    const int pedido = newOrder(manufacturer);
    allowOrderTypedByItsTotal(s_databases->folder(), pedido);
    return pedido;
}

void OrderTest::leftForItsCalculation(int pedido)
{
    allowOrderAwaitingCalculation(s_databases->folder(), pedido);
}

ItemEntry OrderTest::entry(int pedido, int product)
{
    ItemEntry e;
    e.pedido = pedido;
    e.manufacturer = 5;
    e.codLinha = 5;
    e.codClasse = 1;
    e.seqUsuario = product;
    e.lanPorRef = 0;
    e.codDaFabrica = QStringLiteral("REF%1").arg(product);
    e.descricao = QStringLiteral("CAMISA %1").arg(product);
    e.unidade = QStringLiteral("PC");
    e.valDig = QStringLiteral("100,00");
    e.desconto = QStringLiteral("0");
    e.percIpi = QStringLiteral("0");
    e.subTri = QStringLiteral("0");
    e.valDes = QStringLiteral("0");
    e.tipo = QStringLiteral("A");
    e.sizes[0] = 2;
    // Set by hand to match the single filled size; nothing here adds the sizes up, so a test that
    // changes one has to change the other.
    e.quantity = 2;
    return e;
}

void OrderTest::insertItem(const QVariantMap &values)
{
    // The update that follows the insert resets the order's figures: an order fresh from newOrder
    // goes from 9 pieces and 999 to 0 and 0, or keeps the 999 when the posting condition holds.
    insertRow(s_dm->QServ, schemaTable(QStringLiteral("IMPPED")), values);
    // As an item's save leaves its order: value and pieces wait for the calculation, unless the
    // order has a posting.
    Statement(s_dm->DalmorQuib, QStringLiteral("update CAPPED c set QTDTOTAL = 0, VALORPEDIDO = case when %1 then "
                                               "VALORPEDIDO else 0 end where PEDIDO = ?")
                                    .arg(hasPostingCondition(QStringLiteral("c"))))
        .exec({values.value(QStringLiteral("PEDIDO"))});
}

void OrderTest::insertPerMul(int pedido, int item, const QString &produto, const QString &cor, int seq, double percent)
{
    insertRow(s_dm->QServ, schemaTable(QStringLiteral("PERMUL")),
              {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("ITEM"), item}, {QStringLiteral("PRODUTO"), produto},
               {QStringLiteral("COR"), cor}, {QStringLiteral("SEQ"), seq}, {QStringLiteral("PERCENTUAL"), percent}});
}

void OrderTest::insertPerMulFin(int pedido, int seq, double percent)
{
    insertRow(s_dm->QServ, schemaTable(QStringLiteral("PERMULFIN")),
              {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("SEQ"), seq}, {QStringLiteral("PERCENTUAL"), percent}});
}

std::vector<QVariantList> OrderTest::rows(const QString &columns, const QString &table, int pedido,
                                          const QString &order)
{
    s_dm->DalmorQuib.open();
    QSqlQuery query(s_dm->DalmorQuib.sqlDatabase());
    // Only the order number is bound; columns, table and sort order become part of the SQL text,
    // so they must be valid SQL written by the test.
    query.prepare(QStringLiteral("select %1 from %2 where PEDIDO = ? order by %3").arg(columns, table, order));
    query.addBindValue(pedido);
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
    std::vector<QVariantList> result;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        result.push_back(row);
    }
    return result;
}

QVariantMap OrderTest::header(int pedido)
{
    s_dm->DalmorQuib.open();
    QSqlQuery query(s_dm->DalmorQuib.sqlDatabase());
    query.prepare(QStringLiteral("select * from CAPPED where PEDIDO = ?"));
    query.addBindValue(pedido);
    // A failed query and an order without a row end in the same exception, so a caller never gets
    // an empty map.
    if (!query.exec() || !query.next())
        throw std::runtime_error("no header");
    QVariantMap values;
    for (int i = 0; i < query.record().count(); ++i)
        values.insert(query.record().fieldName(i), query.value(i));
    return values;
}

} // namespace repquib::testing
