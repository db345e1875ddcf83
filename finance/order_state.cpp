/*
 * Works out the posting state an order switches to, and stores it: 1 gives 2, 0 and 2 give 1.
 */
#include "finance/order_state.h"

#include "data/statement.h"

namespace repquib {

int switchedOrderState(int lancado)
{
    return lancado == 1 ? 2 : 1;
}

void storeOrderState(FbConnection &main, int pedido, int lancado)
{
    Statement(main, QStringLiteral("update CAPPED set LANCADO = ? where PEDIDO = ?")).exec({lancado, pedido});
}

} // namespace repquib
