/*
 * Locks one order's row by writing its key back onto itself, and fails unless exactly one row was
 * touched.
 */
#include "finance/order_lock.h"

#include "data/db_error.h"
#include "data/statement.h"

namespace repquib {

void lockOrder(FbConnection &main, int pedido)
{
    Statement lock(main, QStringLiteral("update CAPPED set PEDIDO = PEDIDO where PEDIDO = ?"));
    lock.exec({pedido});
    if (lock.rowsAffected() != 1)
        throw DbError(QStringLiteral("O pedido %1 não foi encontrado.").arg(pedido));
}

} // namespace repquib
