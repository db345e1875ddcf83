#include "orders/uncalculated_order.h"

#include "data/fb_connection.h"
#include "data/statement.h"

namespace repquib {

QString uncalculatedCondition(const QString &header)
{
    return QStringLiteral("(coalesce(%1.VALORPEDIDO, 0) = 0 and coalesce(%1.QTDTOTAL, 0) = 0 "
                          "and exists (select 1 from IMPPED u where u.PEDIDO = %1.PEDIDO))")
        .arg(header);
}

bool isUncalculated(FbConnection &main, int pedido)
{
    return !Statement(main, QStringLiteral("select c.PEDIDO from CAPPED c where c.PEDIDO = ? and %1")
                                .arg(uncalculatedCondition(QStringLiteral("c"))))
                .scalar({pedido})
                .isNull();
}

QString uncalculatedRefusal(int pedido)
{
    return QStringLiteral("O PEDIDO %1 NÃO FOI CALCULADO - ABRA-O NA INCLUSÃO DE PEDIDOS E CLIQUE EM "
                          "\"CALCULO DO PEDIDO\"")
        .arg(pedido);
}

} // namespace repquib
