/*
 * Lays down the starting data of the load tests and reads the databases back as text the tests can
 * compare with plain strings. Building the fixture gives clients, classes, products and three
 * orders already calculated; lots and loads are left for each test to add. A load is spread over
 * three tables, its name, its orders and its lines, joined by the load's name, so the same name
 * has to go to each of the three calls. The readers go through one helper that turns each row into
 * its fields joined by slashes, from either the main or the master database.
 */
#include "tests/stock/load_fixture.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "orders/money_text.h"
#include "orders/order_recalculation.h"
#include "orders/switch_change_figures.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace repquib::testing {

namespace {

// One string for each row, in the order the SQL gives, so a query compared as a list needs its own
// "order by". With no rows the list is empty. Slashes inside a value are not escaped, which
// matters to a caller that splits the text again.
QStringList rows(FbConnection &connection, const QString &sql)
{
    connection.open();
    QSqlQuery query(connection.sqlDatabase());
    query.exec(sql);
    QStringList result;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i) {
            const QVariant value = query.value(i);
            // Doubles alone are reformatted, so that 135.5 reads "135,5" and 10.0 reads "10". An
            // empty text still keeps its place: "190/10/0/20//2" has an empty fifth field.
            fields << (value.typeId() == QMetaType::Double ? plainNumberText(value.toDouble()) : value.toString());
        }
        result << fields.join(QLatin1Char('/'));
    }
    return result;
}

} // namespace

LoadFixture::LoadFixture()
{
    insertCodes(QStringLiteral("CLIENTE"), QStringLiteral("NOME"),
                {{1, QStringLiteral("MERCADO UM")}, {2, QStringLiteral("MERCADO DOIS")}});
    insertCodes(QStringLiteral("CLASSE"), QStringLiteral("DESCRICAO"),
                {{1, QStringLiteral("TINTAS")}, {2, QStringLiteral("PINCEIS")}});
    // The stock of 100 is what the tests count down from: 100 - 10 - 8 leaves 82.
    addProduct(5, 1, QStringLiteral("P1"), 100.0);
    insert(QStringLiteral("PRODUTO"), {{QStringLiteral("COD_LINHA"), 6}, {QStringLiteral("COD_CLASSE"), 2},
                                       {QStringLiteral("SEQ_USUARIO"), 2}, {QStringLiteral("COD_DA_FABRICA"), "P2"},
                                       {QStringLiteral("DESCRICAO"), "PRODUTO P2"}});
    // At 10,00 a piece the three orders come to 140, 160 and 100. Their notes cover two lines,
    // none, and an empty first line; order 103 also has an item of quantity 0. No stock exits are
    // written here, so a test that needs them makes them itself.
    addOrder(101, 1, 5, hoje, QStringLiteral("entregar cedo\nportão 2"), {{1, "P1", 10}, {2, "P2", 4}});
    addOrder(102, 2, 5, hoje, QString(), {{1, "P1", 10}, {2, "P3", 6}});
    addOrder(103, 1, 6, hoje, QStringLiteral("\nsó à tarde"), {{1, "P1", 10}, {2, "P2", 0}});
}

// The item number also serves as SEQUSUARIO and SEQ, so item numbers must differ within an order.
void LoadFixture::addOrder(int pedido, int cliente, int fornecedor, const QDate &data, const QString &observacao,
                           std::initializer_list<ItemDeCarga> itens)
{
    insert(QStringLiteral("CAPPED"),
           {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("CODIGOCLIENTE"), cliente},
            {QStringLiteral("CODIGOFORNECEDOR"), fornecedor}, {QStringLiteral("CODIGOVENDEDOR"), 1},
            {QStringLiteral("DATAPEDIDO"), data}, {QStringLiteral("OBSERVACAO"), observacao},
            {QStringLiteral("CANCELADO"), 0}});
    for (const ItemDeCarga &item : itens) {
        insert(QStringLiteral("IMPPED"),
               {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("FORNECEDOR"), fornecedor},
                {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQUSUARIO"), item.item},
                {QStringLiteral("COR"), QStringLiteral("AZUL")}, {QStringLiteral("SEQ"), item.item},
                {QStringLiteral("ITEM"), item.item}, {QStringLiteral("PRODUTO"), QString::fromLatin1(item.produto)},
                {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO ") + QString::fromLatin1(item.produto)},
                {QStringLiteral("QTDTOTAL"), item.quantidade}, {QStringLiteral("VALORDIGITADO"), 10.0}});
    }
    // Comes after the inserts because the totals are worked out from the stored rows: 10 and 4
    // pieces at 10,00 give order 101 its 140.
    calculate(pedido, fornecedor);
}

void LoadFixture::calculate(int pedido, int fornecedor)
{
    // None stored: all off; nothing is added to PAREMP, which a load's effectuation adds itself.
    RecalculationInput calculo;
    calculo.pedido = pedido;
    calculo.switches = calculationSwitches(switchesInPlace(dm().DalmorQuibTransFB, fornecedor).text());
    OrderRecalculation(dm()).recalculate(calculo);
}

// Lot numbers may repeat: the tests give "L1" to two products and two manufacturers, told apart by
// CODPRO and CODIGOFORNECEDOR.
void LoadFixture::addLot(int id, int fornecedor, const QString &lote, const QDate &vencimento, double estoque,
                         const QString &codPro)
{
    insert(QStringLiteral("LOTE"), {{QStringLiteral("ID"), id}, {QStringLiteral("CODIGOFORNECEDOR"), fornecedor},
                                    {QStringLiteral("LOTE"), lote}, {QStringLiteral("DATAVENCIMENTO"), vencimento},
                                    {QStringLiteral("ESTOQUE"), estoque}, {QStringLiteral("CODPRO"), codPro},
                                    {QStringLiteral("NOTAFISCAL"), QStringLiteral("NF1")}});
}

// The tests pass "N" for a load still to be effectuated, which turns to "S", and a type of 1 for a
// load by class or 0 for one by product.
void LoadFixture::addLoad(int id, const QString &nome, const QString &efetivado, int tipo)
{
    insert(QStringLiteral("NOMECARGA"), {{QStringLiteral("ID"), id}, {QStringLiteral("EFETIVADO"), efetivado},
                                         {QStringLiteral("DESCRICAONOMECARGA"), nome},
                                         {QStringLiteral("DATACARGA"), hoje}, {QStringLiteral("TIPO"), tipo}});
}

void LoadFixture::addLoadOrder(int id, const QString &nome, int pedido)
{
    insert(QStringLiteral("NOMECARGAPEDIDOS"), {{QStringLiteral("ID"), id}, {QStringLiteral("DESCRICAONOMECARGA"), nome},
                                                {QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("DATAPEDIDO"), hoje}});
}

// The quantity is the load's own and may differ from the order's: a line of 8 against 10 ordered
// brings the item down to 8 when the load is effectuated.
void LoadFixture::addLoadLine(int id, const QString &nome, int pedido, int item, const QString &produto, double qtd)
{
    insert(QStringLiteral("CARGA"), {{QStringLiteral("ID"), id}, {QStringLiteral("DESCRICAONOMECARGA"), nome},
                                     {QStringLiteral("PRODUTO"), produto},
                                     {QStringLiteral("DESCRICAOPRODUTO"), QStringLiteral("PRODUTO ") + produto},
                                     {QStringLiteral("QTDPED"), qtd}, {QStringLiteral("ITEMPED"), item},
                                     {QStringLiteral("PEDIDO"), pedido}});
}

QStringList LoadFixture::loads() const
{
    return rows(dm().DalmorQuib,
                QStringLiteral("select DESCRICAONOMECARGA, EFETIVADO, TIPO from NOMECARGA order by ID"));
}

QStringList LoadFixture::loadOrders() const
{
    return rows(dm().DalmorQuib, QStringLiteral("select DESCRICAONOMECARGA, PEDIDO from NOMECARGAPEDIDOS order by ID"));
}

QStringList LoadFixture::loadLines() const
{
    return rows(dm().DalmorQuib,
                QStringLiteral("select DESCRICAONOMECARGA, PEDIDO, ITEMPED, PRODUTO, QTDPED from CARGA order by ID"));
}

QStringList LoadFixture::mainRows(const QString &sql) const
{
    return rows(dm().DalmorQuib, sql);
}

// For tables of the master database, such as PRODUTO and PAREMP; orders, lots and loads are read
// with mainRows.
QStringList LoadFixture::masterRows(const QString &sql) const
{
    return rows(dm().DalmorQuibTransFB, sql);
}

} // namespace repquib::testing
