/*
 * Fills the test database with orders that differ in client, manufacturer, sales person, date and
 * state, so that searches have rows to take in and to leave out. SetUp lets the printout fixture
 * build its data first, then adds a manufacturer, a client and four orders. These go through
 * addOrder, which lays an order's own columns over shared defaults.
 */
#include "tests/order_query/order_query_fixture.h"

#include "tests/consistency/consistency_check.h"

namespace repquib::testing {

void OrderQueryFixture::SetUp()
{
    PrintoutFixture::SetUp();
    // Done before the addOrder calls, whose orders carry dates of their own that a later update
    // could overwrite.
    update(QStringLiteral("CAPPED"), QStringLiteral("DATAPEDIDO"), hoje);
    insert(QStringLiteral("REPRES"), {{"CODIGO", 8}, {"NOME", "Malhas Serra Ltda"}, {"TIPORELATORIO", 0},
                                      {"TIPEND", 0}, {"PEDREP", 0}, {"CASADECIMAL", 0}, {"ITEM", "N"},
                                      {"EMAIL", "pedidos@malhasserra.com.br"}});
    insert(QStringLiteral("CLIENTE"), {{"CODIGO", 153}, {"NOME", "Comercial Pampa Ltda"}, {"NOMEFAN", "Pampa"},
                                       {"RUA", "Av. Brasil"}, {"NUMERO", "9"}, {"BAIRRO", "Sul"},
                                       {"EMAIL", "compras@pampa.com.br"}, {"RUACOB", ".."}, {"RUAENT", ".."},
                                       {"SITUACAO", 0}});
    addOrder(1200, 152, 8, hoje.addDays(-1), {{"CODIGOVENDEDOR", 5}, {"PEDIDOVENDEDOR", 77}});
    addOrder(1300, 153, 7, hoje.addDays(-2),
             {{"BORDERO", 3}, {"CANCELADO", 6}, {"MOTIVO", "Fora de estoque"}, {"VALORPEDIDO", 80}});
    // Forty days back lies outside a search of twenty days and inside one of sixty.
    addOrder(1400, 152, 7, hoje.addDays(-40));
    addOrder(1250, QVariant(), QVariant(), hoje.addDays(-3), {{"DATAENTREGA", QVariant()}});
}

void OrderQueryFixture::addOrder(int pedido, const QVariant &cliente, const QVariant &representada, const QDate &data,
                                 const QVariantMap &extra)
{
    QVariantMap row{{"PEDIDO", pedido}, {"CODIGOVENDEDOR", 4}, {"CODIGOCLIENTE", cliente},
                    {"CODIGOFORNECEDOR", representada}, {"DATAPEDIDO", data}, {"DATAENTREGA", "20/01/2027"},
                    {"CONDICAOPAGAMENTO", "28 dias"}, {"VALORPEDIDO", 100.0 + pedido}, {"DESMUL", "10"},
                    {"QTDTOTAL", 12}, {"BORDERO", 0}, {"CANCELADO", 0}};
    // QVariantMap::insert replaces the value of an existing key, so extra wins over the defaults:
    // order 1300 gets CANCELADO 6 instead of 0 and a total of 80 instead of 1400.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        row.insert(it.key(), it.value());
    insert(QStringLiteral("CAPPED"), row);
    // Orders to list, print and send: typed with their total, without items.
    allowOrderTypedByItsTotal(databaseFolder(), pedido);
}

} // namespace repquib::testing
