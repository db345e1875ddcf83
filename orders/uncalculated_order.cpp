/*
 * Builds the SQL condition that finds orders with items but neither value nor pieces on the
 * header, and shares it between larger queries and the check of a single order; marking an order
 * puts it into that very state.
 */
#include "orders/uncalculated_order.h"

#include "data/fb_connection.h"
#include "data/statement.h"
#include "orders/posted_figures.h"

namespace repquib {

QString uncalculatedCondition(const QString &header)
{
    // A null figure counts as 0.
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

bool markUncalculated(FbConnection &main, int pedido)
{
    // Setting both figures to 0 makes uncalculatedCondition hold. An order already at 0 matches
    // too and counts as marked.
    Statement mark(main, QStringLiteral("update CAPPED c set c.VALORPEDIDO = 0, c.QTDTOTAL = 0 where c.PEDIDO = ? "
                                        "and exists (select 1 from IMPPED i where i.PEDIDO = c.PEDIDO) and not %1")
                             .arg(hasPostingCondition(QStringLiteral("c"))));
    mark.exec({pedido});
    return mark.rowsAffected() > 0;
}

} // namespace repquib
