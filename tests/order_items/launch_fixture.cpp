/*
 * Seeds the catalogue tables that the launch tests read and builds the order context their panels
 * take. Products, colours and sizes all go in through dm().QTransf under class 1. Manufacturer
 * number and product sequence tie them together, so a colour or size must repeat the pair its
 * product was given or it belongs to no product.
 */
#include "tests/order_items/launch_fixture.h"

#include "data/schema.h"
#include "data/table_rows.h"
#include "tests/exchange/calculated_order.h"

namespace repquib::testing {

void LaunchTest::calculated(int pedido)
{
    calculateAsMade(dm(), pedido);
}

// Writes one PRODUTO row from defaults that suit a product without colours, sizes or tax: class 1,
// 100 in stock, PERCIPI and SUBTRI at 0.
void LaunchTest::product(int linha, int seq, const QString &code, double price, const QVariantMap &more)
{
    QVariantMap values{{QStringLiteral("COD_LINHA"), linha}, {QStringLiteral("COD_CLASSE"), 1},
                       {QStringLiteral("SEQ_USUARIO"), seq}, {QStringLiteral("COD_DA_FABRICA"), code},
                       {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO ") + code},
                       {QStringLiteral("UNIDADE"), QStringLiteral("PC")}, {QStringLiteral("PRECO_VENDA"), price},
                       {QStringLiteral("ESTOQUE"), 100}, {QStringLiteral("PERCIPI"), 0}, {QStringLiteral("SUBTRI"), 0},
                       {QStringLiteral("LANPORREF"), 0}, {QStringLiteral("SEQTAM"), 1}};
    // Runs after the defaults because insert replaces the value of a key already present:
    // LANPORREF 2 passed in more wins over the 0 above.
    for (auto it = more.begin(); it != more.end(); ++it)
        values.insert(it.key(), it.value());
    insertRow(dm().QTransf, schemaTable(QStringLiteral("PRODUTO")), values);
}

void LaunchTest::colour(int linha, int seq, int n, const QString &name)
{
    insertRow(dm().QTransf, schemaTable(QStringLiteral("CORPRO")),
              {{QStringLiteral("CODIGOFORNECEDOR"), linha}, {QStringLiteral("CODIGOCLASSE"), 1},
               {QStringLiteral("SEQUENCIA"), seq}, {QStringLiteral("SEQUENCIACOR"), n},
               {QStringLiteral("DESCRICAO"), name}});
}

void LaunchTest::size(int linha, int seq, int n, const QString &name)
{
    insertRow(dm().QTransf, schemaTable(QStringLiteral("TAMPRO")),
              {{QStringLiteral("CODIGOFORNECEDOR"), linha}, {QStringLiteral("CODIGOCLASSE"), 1},
               {QStringLiteral("SEQUENCIA"), seq}, {QStringLiteral("SEQUENCIATAM"), n},
               {QStringLiteral("TAMANHO"), name}});
}

OrderContext LaunchTest::context(int pedido, int codRep, int codCli)
{
    OrderContext order;
    order.pedido = pedido;
    order.codRep = codRep;
    order.codCli = codCli;
    return order;
}

} // namespace repquib::testing
