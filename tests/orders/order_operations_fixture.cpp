/*
 * Prepares suites that run order operations against stock, with short ways to fill and query both
 * databases. The suite setup extends the base one with the failing triggers, the manufacturer's
 * row and a second client. Products and the order sequence live in the master-data database, items
 * and stock movements in the main one, and the helpers pick their connection accordingly. A test
 * can add products and items, run an operation, then read stock, movements or the sequence back.
 */
#include "tests/orders/order_operations_fixture.h"

#include "data/schema.h"
#include "data/table_rows.h"
#include "tests/registered_client.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace repquib::testing {

namespace {

// Gives a filler by column type: 0 for numbers, a fixed date for dates, a single dot for the rest.
// With it a row can satisfy columns that refuse null without the test naming them.
QVariant plainValue(const ColumnDef &column)
{
    switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::Float:
    case ColumnType::Money:
    case ColumnType::Decimal:
        return 0;
    case ColumnType::Date:
    case ColumnType::Timestamp:
        return QDate(2026, 1, 2);
    default:
        return QStringLiteral(".");
    }
}

} // namespace

void OrderOperationsTest::SetUpTestSuite()
{
    // Has to come first: it creates the databases and the module that dm() dereferences in the
    // lines below.
    OrderTest::SetUpTestSuite();
    addFailingTriggers();
    // The sequence starts at 40, the value pedSeq() reads back until something changes it.
    addRow(QStringLiteral("REPRES"), {{QStringLiteral("CODIGO"), kManufacturer}, {QStringLiteral("PEDSEQ"), 40}});
    registerClient(dm(), kOtherClient, QStringLiteral("ARMAZÉM SERRA ALTA LTDA"));
}

void OrderOperationsTest::addProduct(int seqUsuario, const QString &factoryCode, double stock)
{
    addRow(QStringLiteral("PRODUTO"), {{QStringLiteral("COD_LINHA"), kManufacturer}, {QStringLiteral("COD_CLASSE"), 1},
                                       {QStringLiteral("SEQ_USUARIO"), seqUsuario},
                                       {QStringLiteral("COD_DA_FABRICA"), factoryCode},
                                       {QStringLiteral("ESTOQUE"), stock}});
}

double OrderOperationsTest::stock(int seqUsuario)
{
    return masterValue(QStringLiteral("select ESTOQUE from PRODUTO where COD_LINHA = ? and COD_CLASSE = 1 "
                                      "and SEQ_USUARIO = ?"),
                       {kManufacturer, seqUsuario})
        .toDouble();
}

void OrderOperationsTest::addItem(int pedido, int item, int seqUsuario, const QString &factoryCode, double quantity,
                                  const QString &colour)
{
    // T1 and QTDTOTAL take the same quantity, so the one size column adds up to the item's total.
    // insertItem then also sets the order's pieces to 0 and, unless it has a posting, its value.
    insertItem({{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), kManufacturer},
                {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQUSUARIO"), seqUsuario},
                {QStringLiteral("COR"), colour}, {QStringLiteral("SEQ"), item}, {QStringLiteral("ITEM"), item},
                {QStringLiteral("PRODUTO"), factoryCode}, {QStringLiteral("QTDTOTAL"), quantity},
                {QStringLiteral("VALORDIGITADO"), 10}, {QStringLiteral("PERCDES"), 0}, {QStringLiteral("IPIPER"), 0},
                {QStringLiteral("SUBTRI"), 0}, {QStringLiteral("T1"), quantity}, {QStringLiteral("TIPO"), QStringLiteral("A")},
                {QStringLiteral("DES"), QStringLiteral(".")}, {QStringLiteral("DESCRICAO"), QStringLiteral("CAMISA")}});
}

void OrderOperationsTest::addRow(const QString &table, const QVariantMap &values)
{
    const TableDef &def = schemaTable(table);
    QVariantMap row;
    // Walks the definition and not the given values, so a key that matches no column name is
    // dropped without an error; the match is case-sensitive.
    for (const ColumnDef &column : def.columns)
        row.insert(column.name, values.contains(column.name) ? values.value(column.name) : plainValue(column));
    insertRow(def.database == Database::Main ? dm().QServ : dm().QTransf, def, row);
}

int OrderOperationsTest::movementCount(int pedido)
{
    return mainValue(QStringLiteral("select count(*) from MOVESTS where PEDIDO = ?"), {pedido}).toInt();
}

QVariant OrderOperationsTest::mainValue(const QString &sql, const QVariantList &values)
{
    return firstValue(dm().DalmorQuib, sql, values);
}

QVariant OrderOperationsTest::masterValue(const QString &sql, const QVariantList &values)
{
    return firstValue(dm().DalmorQuibTransFB, sql, values);
}

void OrderOperationsTest::runMain(const QString &sql, const QVariantList &values)
{
    firstValue(dm().DalmorQuib, sql, values);
}

void OrderOperationsTest::runMaster(const QString &sql, const QVariantList &values)
{
    firstValue(dm().DalmorQuibTransFB, sql, values);
}

int OrderOperationsTest::pedSeq()
{
    return masterValue(QStringLiteral("select PEDSEQ from REPRES where CODIGO = ?"), {kManufacturer}).toInt();
}

void OrderOperationsTest::addFailingTriggers()
{
    // Exceptions belong to one database, so each connection creates its own E_FALHA, ahead of the
    // triggers that name it. The triggers test for marker values, so ordinary rows pass: a product
    // coded FALHA can still be inserted and fails only when it is updated, for example by a change
    // of stock.
    for (const auto &[connection, statements] :
         std::initializer_list<std::pair<FbConnection *, QStringList>>{
             {&dm().DalmorQuibTransFB,
              {QStringLiteral("create exception E_FALHA 'falha provocada'"),
               QStringLiteral("create trigger PRODUTO_FALHA for PRODUTO before update as begin "
                              "if (new.COD_DA_FABRICA = 'FALHA') then exception E_FALHA; end")}},
             {&dm().DalmorQuib,
              {QStringLiteral("create exception E_FALHA 'falha provocada'"),
               QStringLiteral("create trigger MOVESTS_FALHA for MOVESTS before insert as begin "
                              "if (new.PRODUTO = 'FALHAM') then exception E_FALHA; end"),
               QStringLiteral("create trigger PERMUL_FALHA for PERMUL before insert as begin "
                              "if (new.PERCENTUAL = 66 and exists (select 1 from CAPPED where PEDIDO = new.PEDIDO "
                              "and MOTIVO = '.')) then exception E_FALHA; end"),
               QStringLiteral("create trigger RATCOM_FALHA for RATCOM before delete as begin "
                              "if (old.VENDEDOR = 666) then exception E_FALHA; end")}}}) {
        connection->open();
        QSqlDatabase db = connection->sqlDatabase();
        for (const QString &sql : statements) {
            // Each statement is committed on its own, so the exception is in place before a
            // trigger using it is created.
            db.transaction();
            QSqlQuery query(db);
            if (!query.exec(sql) || !db.commit())
                throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
        }
    }
}

} // namespace repquib::testing
