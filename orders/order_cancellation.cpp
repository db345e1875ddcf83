/*
 * Keeps an order's cancellation in three columns of its CAPPED row. store and undo both go through
 * write, mark reads the columns back, and shownParty turns the stored codes into the party index
 * that store was given.
 */
#include "orders/order_cancellation.h"

#include "data/dmtab.h"
#include "data/statement.h"

namespace repquib {

CancellationMark OrderCancellation::mark(int pedido)
{
    // An order that is not found gives the mark with its default values.
    CancellationMark mark;
    Statement row(m_dm.DalmorQuib, QStringLiteral("select BORDERO, CANCELADO, MOTIVO from CAPPED where PEDIDO = ?"));
    row.exec({pedido});
    if (row.next()) {
        mark.bordero = row.value(0).toInt();
        mark.cancelado = row.value(1).toInt();
        mark.motivo = row.value(2).toString();
    }
    return mark;
}

void OrderCancellation::store(int pedido, int quem, const QString &motivo)
{
    // Parties 0 to 2 are stored as 4 to 6 and any other as 3: party 1 becomes 5, which shownParty
    // turns back into 1, while 3 comes back as -1.
    write(pedido, 3, motivo, quem >= 0 && quem <= 2 ? quem + 4 : 3);
}

void OrderCancellation::undo(int pedido)
{
    // BORDERO becomes 1 whatever it held before the cancellation.
    write(pedido, 1, QStringLiteral(" "), 0);
}

int OrderCancellation::shownParty(int bordero, int cancelado)
{
    if (bordero != 3 || cancelado < 4 || cancelado > 6)
        return -1;
    return cancelado - 4;
}

void OrderCancellation::write(int pedido, int bordero, const QString &motivo, int cancelado)
{
    FbTransaction transaction(m_dm.DalmorQuib);
    Statement(m_dm.DalmorQuib,
              QStringLiteral("update  CapPed set  BORDERO = ?, MOTIVO = ?, CANCELADO = ?  Where PEDIDO = ?"))
        .exec({bordero, motivo, cancelado, pedido});
    transaction.commit();
}

} // namespace repquib
