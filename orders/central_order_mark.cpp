#include "orders/central_order_mark.h"

#include "data/fb_connection.h"
#include "data/statement.h"

namespace repquib {

bool isOrderFromCentral(FbConnection &main, int pedido)
{
    return !Statement(main, QStringLiteral("select PEDIDO from PEDCEN where PEDIDO = ?")).scalar({pedido}).isNull();
}

void makeLocalOrder(FbConnection &main, int pedido)
{
    FbTransaction transaction(main);
    Statement(main, QStringLiteral("delete from PEDCEN where PEDIDO = ?")).exec({pedido});
    Statement(main, QStringLiteral("update CAPPED set PEDIDOVENDEDOR = 0, "
                                   "BORDERO = case when BORDERO = 2 then 0 else BORDERO end where PEDIDO = ?"))
        .exec({pedido});
    transaction.commit();
}

QString centralOrderChangedQuestion()
{
    return QStringLiteral("este pedido veio da central; a alteração fica só neste computador e a próxima atualização a "
                          "substitui\nDESEJA TORNÁ-LO UM PEDIDO DESTE COMPUTADOR, PARA ENVIAR À CENTRAL? RESPONDENDO NÃO, "
                          "ELE CONTINUA SENDO DA CENTRAL.");
}

} // namespace repquib
