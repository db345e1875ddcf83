/*
 * Lays the orders and clients of the exchange tests over the database the printout fixture has set
 * up. SetUp empties the discount and account tables and changes rows already there before it adds
 * its own. An order is made in one of two ways: addHeader with items, discounts and a calculate
 * after them, or addOrder, which leaves a typed total without items and notes the number in
 * m_typedByItsTotal. Tests read the effect of a send back through bordero.
 */
#include "tests/exchange/exchange_fixture.h"

#include "data/dmtab.h"
#include "tests/consistency/consistency_check.h"

namespace repquib::testing {

void ExchangeFixture::SetUp()
{
    PrintoutFixture::SetUp();
    for (const char *table : {"PERMUL", "PERMULFIN"})
        execute(QLatin1String(table), QStringLiteral("delete from %1").arg(QLatin1String(table)));
    execute(QStringLiteral("CONREM"), QStringLiteral("delete from CONREM"));
    update(QStringLiteral("CAPPED"), QStringLiteral("DATAPEDIDO"), hoje);
    // These updates are given no key, so they run before clients 160 and 170 are inserted, which
    // keep numbers of their own.
    update(QStringLiteral("CLIENTE"), QStringLiteral("CGC"), QStringLiteral("12.345.678/0001-95"));
    update(QStringLiteral("CLIENTE"), QStringLiteral("OBSERVACAO"), QStringLiteral("Cliente antigo\r\nPaga em dia"));
    update(QStringLiteral("REPRES"), QStringLiteral("CNPJ"), QStringLiteral("98.765.432/0001-10"));
    insert(QStringLiteral("CLIENTE"), {{"CODIGO", 160}, {"NOME", "Ana Souza"}, {"CGC", "529.982.247-25"},
                                       {"CIDADE", "Bento Gonçalves"}, {"NUMERO", "45"}, {"COMPLEMENTO", "Sala 2"},
                                       {"SELECIONADO", 1}, {"TIPPED", 3}, {"SITUACAO", 0}});
    // Differs from the valid number set above in the last check digit alone, 0 instead of 5.
    insert(QStringLiteral("CLIENTE"), {{"CODIGO", 170}, {"NOME", "Bazar Sem Cadastro"}, {"CGC", "12.345.678/0001-90"},
                                       {"SITUACAO", 0}});

    const auto item = [this](int pedido, int seq, const char *produto, const char *cor) {
        insert(QStringLiteral("IMPPED"), {{"PEDIDO", pedido}, {"FORNECEDOR", 7}, {"CLASSE", 1}, {"SEQUSUARIO", seq},
                                          {"COR", cor}, {"SEQ", seq}, {"ITEM", seq}, {"PRODUTO", produto},
                                          {"QTDTOTAL", 12}, {"DESCRICAO", "Sandália couro"}, {"TIPO", "A"},
                                          {"T1", 2}, {"T2", 10}, {"VALORDIGITADO", 49.9}, {"PERCDES", 8},
                                          {"COMDES", "com desconto"}, {"VALDES", 1.5}});
    };
    const auto discount = [this](int pedido, int item, const char *produto, const char *cor, int seq, double pct) {
        insert(QStringLiteral("PERMUL"), {{"PEDIDO", pedido}, {"ITEM", item}, {"PRODUTO", produto}, {"COR", cor},
                                          {"SEQ", seq}, {"PERCENTUAL", pct}});
    };
    // Inserted out of order: the package follows the items and the sequences.
    item(1234, 3, "", "Azul");
    item(1234, 1, "SAND-101", "Preto");
    item(1234, 2, "SAND-102", ".");
    discount(1234, 1, "SAND-101", "Preto", 2, 5);
    discount(1234, 1, "SAND-101", "Preto", 1, 10);
    discount(1234, 2, "SAND-102", "*", 1, 7);
    discount(1234, 3, "*", "Azul", 1, 3);
    // At 99 % this stray discount would plainly show in any total it was counted in.
    discount(1234, 9, "SAND-101", "Branco", 1, 99);
    insert(QStringLiteral("PERMULFIN"), {{"PEDIDO", 1234}, {"SEQ", 2}, {"PERCENTUAL", 3.5}});
    insert(QStringLiteral("PERMULFIN"), {{"PEDIDO", 1234}, {"SEQ", 1}, {"PERCENTUAL", 10}});
    calculate(1234);

    addOrder(1235, 152, {{"BORDERO", 2}});
    addHeader(1236, 160);
    item(1236, 1, "BOTA-1", "Marrom");
    discount(1236, 1, "BOTA-1", "Marrom", 1, 4);
    // Needs the item and its discount stored first: 49,90 less 8 % is 45,908, less 4 % is
    // 44,07168, less 1,50 is 42,57168, and 12 pieces make 510,86.
    calculate(1236);
    addOrder(1237, 170);
    addOrder(1238, 152, {{"PEDIDOVENDEDOR", 55}});
    addOrder(1239, 160, {{"PEDIDOVENDEDOR", QVariant()}});
}

void ExchangeFixture::addOrder(int pedido, int cliente, const QVariantMap &extra)
{
    addHeader(pedido, cliente, extra);
    allowOrderTypedByItsTotal(databaseFolder(), pedido);
    m_typedByItsTotal.insert(pedido);
}

void ExchangeFixture::addHeader(int pedido, int cliente, const QVariantMap &extra)
{
    QVariantMap row{{"PEDIDO", pedido}, {"CODIGOVENDEDOR", 4}, {"CODIGOCLIENTE", cliente}, {"CODIGOFORNECEDOR", 7},
                    {"DATAPEDIDO", hoje}, {"CONDICAOPAGAMENTO", "28 dias"}, {"VALORPEDIDO", 100.0 + pedido},
                    {"QTDTOTAL", 12}, {"BORDERO", 0}, {"PEDIDOVENDEDOR", 0}};
    // Extra values replace the defaults of the same name: BORDERO 2 wins over 0 for order 1235,
    // and the null PEDIDOVENDEDOR of 1239 is stored instead of 0.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        row.insert(it.key(), it.value());
    insert(QStringLiteral("CAPPED"), row);
}

int ExchangeFixture::bordero(int pedido)
{
    // A null BORDERO also comes back as 0.
    return scalar(dm().DalmorQuib, QStringLiteral("select BORDERO from CAPPED where PEDIDO = %1").arg(pedido)).toInt();
}

} // namespace repquib::testing
