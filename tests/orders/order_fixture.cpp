/*
 * Fills fresh test databases with clients, manufacturers and orders, and reads single values back
 * for the checks. Rows are written either through the data module's queries with insertRow or as
 * plain SQL through run, which throws when a statement fails. The tables are spread over three
 * connections, so each helper must name the one its table lives in. Adding an order registers its
 * client, and adding an item resets the order's totals as a save would.
 */
#include "tests/orders/order_fixture.h"

#include "data/db_error.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "orders/manufacturer_flags.h"
#include "tests/exchange/calculated_order.h"
#include "tests/registered_client.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace repquib::testing {

// The data module is opened on the databases, so m_databases has to be declared before m_dm:
// members are built in declaration order and destroyed in reverse.
OrderFixture::OrderFixture() : m_dm(m_databases.dataModule()) {}

// Values are bound by position, so the list must follow the question marks in the statement. A
// failure is thrown with the database's message, which ends the test at its set-up instead of at a
// later, puzzling check.
void OrderFixture::run(FbConnection &connection, const QString &sql, const QVariantList &values)
{
    connection.open();
    QSqlQuery query(connection.sqlDatabase());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
}

void OrderFixture::addClient(int code, const QString &name, int situacao, int codVen)
{
    // Removing the code first lets a test replace a client that addOrder registered under a
    // default name; when there is none, the delete touches no row.
    run(m_dm->DalmorQuib, QStringLiteral("delete from CLIENTE where CODIGO = ?"), {code});
    insertRow(m_dm->QCli, schemaTable(QStringLiteral("CLIENTE")),
              {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), name},
               {QStringLiteral("SITUACAO"), situacao}, {QStringLiteral("CODVEN"), codVen},
               {QStringLiteral("CONTATO"), QStringLiteral("Márcia")},
               {QStringLiteral("CODIGOTRANSPORTADORA"), 0}});
}

void OrderFixture::removeClientKeepingOrders(int code)
{
    // The full qualification is needed: the method's own name hides the free function inside the
    // class.
    repquib::testing::removeClientKeepingOrders(*m_dm, m_databases.folder(), code);
}

void OrderFixture::addSalesPerson(int code, const QString &name)
{
    insertRow(m_dm->QVen, schemaTable(QStringLiteral("VENDEDOR")),
              {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), name}});
}

void OrderFixture::addManufacturer(int code, const QString &name, int pedSeq, int obsPed, const QString &remark)
{
    insertRow(m_dm->QRep, schemaTable(QStringLiteral("REPRES")),
              {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), name}, {QStringLiteral("PEDSEQ"), pedSeq},
               {QStringLiteral("OBSPED"), obsPed}, {QStringLiteral("OBSERVACAO"), remark},
               {QStringLiteral("TIPORELATORIO"), 0}});
}

void OrderFixture::setManufacturerFlags(int code, const QString &flags)
{
    // Delete then insert means a second call replaces the flags, whether or not the manufacturer
    // had a row.
    run(m_dm->DalmorQuibTransFB, QStringLiteral("delete from PAREMP where CODIGO = ?"), {code});
    run(m_dm->DalmorQuibTransFB, QStringLiteral("insert into PAREMP (CODIGO, PARAMETRO) values (?, ?)"), {code, flags});
}

void OrderFixture::addOrder(int pedido, int client, int manufacturer, const QString &sel)
{
    // Must come with the header, as a test may add an order without adding its client. A test that
    // wants a missing client therefore removes it after adding the order.
    registerClient(*m_dm, client, QStringLiteral("CLIENTE %1 CALÇADOS").arg(client));
    insertRow(m_dm->QCapPed, schemaTable(QStringLiteral("CAPPED")),
              {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("CODIGOCLIENTE"), client},
               {QStringLiteral("CODIGOFORNECEDOR"), manufacturer}, {QStringLiteral("CODIGOVENDEDOR"), 0},
               {QStringLiteral("DATAPEDIDO"), QDate(2024, 5, 10)}, {QStringLiteral("DATAENTREGA"), QStringLiteral(".")},
               {QStringLiteral("COMPRADOR"), QStringLiteral("Ana")}, {QStringLiteral("PEDSEQREP"), 7},
               {QStringLiteral("VALORPEDIDO"), 1234.5}, {QStringLiteral("SEL"), sel},
               {QStringLiteral("CONDICAOPAGAMENTO"), QStringLiteral("30/60")}});
}

void OrderFixture::addTypedOrder(int pedido, int client, int manufacturer, const QString &sel)
{
    addOrder(pedido, client, manufacturer, sel);
    allowOrderTypedByItsTotal(m_databases.folder(), pedido);
}

void OrderFixture::leftForItsCalculation(int pedido)
{
    allowOrderAwaitingCalculation(m_databases.folder(), pedido);
}

void OrderFixture::calculate(int pedido)
{
    calculateAsMade(*m_dm, pedido);
}

void OrderFixture::addItem(int pedido, int item)
{
    // The item number goes into SEQUSUARIO, SEQ and ITEM, so it is bound three times and different
    // items of one order get different numbers. FORNECEDOR is fixed at 5, whichever manufacturer
    // the order has.
    run(m_dm->DalmorQuib,
        QStringLiteral("insert into IMPPED (PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, ITEM, PRODUTO, "
                       "QTDTOTAL, VALORDIGITADO) values (?, 5, 1, ?, '.', ?, ?, 'BOTA', 1, 10)"),
        {pedido, item, item, item});
    itemSaved(pedido);
}

void OrderFixture::itemSaved(int pedido)
{
    // Both totals go to zero together, so the 1.234,50 that addOrder typed is gone once an item is
    // added.
    run(m_dm->DalmorQuib, QStringLiteral("update CAPPED set QTDTOTAL = 0, VALORPEDIDO = 0 where PEDIDO = ?"), {pedido});
}

void OrderFixture::reserveInContPed(int pedido)
{
    // Without a column list the statement relies on CONTPED having a single column.
    run(m_dm->DalmorQuibTransFB, QStringLiteral("insert into CONTPED values (?)"), {pedido});
}

void OrderFixture::clearOrders()
{
    // The two tables are on different connections, hence two separate statements. Items are not
    // deleted here by name.
    run(m_dm->DalmorQuib, QStringLiteral("delete from CAPPED"), {});
    run(m_dm->DalmorQuibTransFB, QStringLiteral("delete from CONTPED"), {});
}

QVariant OrderFixture::orderValue(int pedido, const QString &column)
{
    // Column names cannot be bound, so the column is written into the statement.
    return scalar(m_dm->DalmorQuib, QStringLiteral("select %1 from CAPPED where PEDIDO = %2").arg(column).arg(pedido));
}

QVariant OrderFixture::manufacturerValue(int code, const QString &column)
{
    return scalar(m_dm->DalmorQuibTransFB, QStringLiteral("select %1 from REPRES where CODIGO = %2").arg(column).arg(code));
}

QString OrderFixture::computerFlags()
{
    return scalar(m_dm->DalmorLocalFB, QStringLiteral("select PARAMETRO from PARRAMETRO where CODIGO = 1")).toString();
}

QString OrderFixture::manufacturerFlags(int code)
{
    return scalar(m_dm->DalmorQuibTransFB, QStringLiteral("select PARAMETRO from PAREMP where CODIGO = %1").arg(code))
        .toString();
}

int OrderFixture::contPedCount(int pedido)
{
    return scalar(m_dm->DalmorQuibTransFB, QStringLiteral("select count(*) from CONTPED where PEDIDO = %1").arg(pedido))
        .toInt();
}

int OrderFixture::contPedTotal()
{
    return scalar(m_dm->DalmorQuibTransFB, QStringLiteral("select count(*) from CONTPED")).toInt();
}

QString OrderFixture::flagsWith(std::initializer_list<int> positions)
{
    QString flags = emptyManufacturerFlags();
    // Positions count from 1 and string indexes from 0: position 3 sets flags[2]. A position must
    // lie between 1 and the length of the string; a repeated one changes nothing more.
    for (int position : positions)
        flags[position - 1] = QLatin1Char('1');
    return flags;
}

} // namespace repquib::testing
