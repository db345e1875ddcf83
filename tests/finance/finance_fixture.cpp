/*
 * Gives the finance tests a small installation on real databases and short ways to change it, read
 * it and post to it. SetUp runs first and leaves one order of 1000,00, not yet posted, with its
 * client, manufacturers and sales people; the other methods work through the data module it opens.
 * Rows go in through the schema's table definitions, which decide the database, while raw SQL
 * names its database by the method called. Reads come back as plain values that a test can compare
 * with literals.
 */
#include "tests/finance/finance_fixture.h"

#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "orders/money_text.h"
#include "tests/realistic/realistic_installation.h"

namespace repquib::testing {

void FinanceFixture::SetUp()
{
    m_dm = m_dbs.dataModule();
    RealisticInstallation::saveOwnCompany(dm());
    insert(QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "Calçados Aurora Ltda"}, {"PERCENTUALCOMISSAO", 5},
                                      {"COMIPI", 0}, {"PAGCOM", 0}, {"TIPORELATORIO", 0}});
    insert(QStringLiteral("REPRES"), {{"CODIGO", 8}, {"NOME", "Malhas Serra Ltda"}, {"PERCENTUALCOMISSAO", 4},
                                      {"COMIPI", 0}, {"PAGCOM", 1}});
    insert(QStringLiteral("VENDEDOR"), {{"CODIGO", 4}, {"NOME", "Rui Campos"}, {"COMISSAO", 3}, {"CONCOM", 0}});
    // Further sales people, at a rate other than the order's 3 %, so that a test can tell which of
    // the two was used.
    for (int code : {10, 11, 12})
        insert(QStringLiteral("VENDEDOR"), {{"CODIGO", code}, {"NOME", QStringLiteral("Vendedor %1").arg(code)},
                                            {"COMISSAO", 2}, {"CONCOM", 0}});
    insert(QStringLiteral("CLIENTE"), {{"CODIGO", 152}, {"NOME", "Loja Bela Vista Ltda"}, {"NOMEFAN", "Bela Vista"},
                                       {"SITUACAO", 0}});
    insertTypedOrder({{"PEDIDO", kOrder}, {"CODIGOVENDEDOR", 4}, {"CODIGOCLIENTE", 152},
                     {"CODIGOFORNECEDOR", 7}, {"DATAPEDIDO", QDate(2024, 3, 1)},
                     {"CONDICAOPAGAMENTO", "30/60/90"}, {"VALORPEDIDO", 1000.0}, {"TOTIPI", 0.0},
                     {"TOTSUBTRI", 0.0}, {"PERCOMREP", 5.0}, {"PERCOMVEN", 3.0}, {"LANCADO", 0},
                     {"CANCELADO", 0}, {"DATAENTREGA", "15/03/2024"}});
}

void FinanceFixture::insert(const QString &table, const QVariantMap &values)
{
    const TableDef &def = schemaTable(table);
    // The table's definition picks the connection, so callers need not know which database holds a
    // table.
    insertRow(def.database == Database::Main ? dm().QServ : dm().QTransf, def, values);
}

// For orders written with a total but no items. The values must hold PEDIDO: a missing key would
// read as order 0 in the second call.
void FinanceFixture::insertTypedOrder(const QVariantMap &values)
{
    insert(QStringLiteral("CAPPED"), values);
    allowOrderTypedByItsTotal(databaseFolder(), values.value(QStringLiteral("PEDIDO")).toInt());
}

// An order of 100,00 already delivered in full: nothing is left in SALDOPEDIDO.
void FinanceFixture::insertEarlierOrder(int pedido)
{
    insertTypedOrder({{"PEDIDO", pedido}, {"CODIGOVENDEDOR", 4}, {"CODIGOCLIENTE", 152},
                     {"CODIGOFORNECEDOR", 7}, {"DATAPEDIDO", QDate(2024, 1, 2)},
                     {"CONDICAOPAGAMENTO", "30"}, {"VALORPEDIDO", 100.0}, {"VALORENTREGUE", 100.0},
                     {"SALDOPEDIDO", 0.0}, {"LANCADO", 2}, {"CANCELADO", 0}});
}

void FinanceFixture::execute(const QString &sql)
{
    Statement(dm().DalmorQuib, sql).exec();
}

void FinanceFixture::executeMaster(const QString &sql)
{
    Statement(dm().DalmorQuibTransFB, sql).exec();
}

// Reads the main database alone. Values follow the order of the select's columns, and no rows give
// an empty list.
QList<QVariantList> FinanceFixture::rows(const QString &sql)
{
    SharedQuery query(QStringLiteral("QTeste"), dm().DalmorQuib);
    query.setSql(sql);
    query.open();
    QList<QVariantList> out;
    for (bool row = query.first(); row; row = query.next()) {
        QVariantList values;
        // Fixed-point columns come back as the nearest double of another path: compared
        // at their four places.
        for (const QString &field : query.fieldNames()) {
            const QVariant v = query.value(field);
            // Other types pass unchanged, so a test expects a whole number as an int and a date as
            // a QDate.
            values << (v.typeId() == QMetaType::Double ? QVariant(roundMoney(v.toDouble())) : v);
        }
        out << values;
    }
    query.close();
    return out;
}

QVariant FinanceFixture::value(const QString &sql)
{
    return scalar(dm().DalmorQuib, sql);
}

// An invoice for the whole of the fixture's order: 5 % of 1.000,00 is the 50,00 given both as text
// and as a number. Tests change what they need on the copy.
PostingRequest FinanceFixture::request()
{
    PostingRequest r;
    r.pedido = kOrder;
    r.ValEnt = QStringLiteral("1.000,00");
    r.ComPed = QStringLiteral("5,00");
    r.ComVen = QStringLiteral("3,00");
    r.ValCom = QStringLiteral("50,00");
    r.ConPag = QStringLiteral("30/60/90");
    r.NotFis = QStringLiteral("5501");
    r.DatFat = QStringLiteral("10/03/2024");
    r.ValComOri = 50;
    return r;
}

PostingOutcome FinanceFixture::post(const PostingRequest &request, PostingQuestions &questions)
{
    InvoicePosting posting(dm());
    PostingOutcome outcome = posting.plan(request, questions);
    // Without a plan nothing is written, and the caller finds the reason in the outcome.
    if (outcome.plan)
        posting.write(*outcome.plan);
    return outcome;
}

} // namespace repquib::testing
