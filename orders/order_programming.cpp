/*
 * Programs orders for a date, lists them and undoes the programming, all through the Programado
 * and DataProgramacao columns of CAPPED. Programado holds the number of the order a row was
 * programmed from, and an order programmed itself carries its own number there. New orders are
 * written by OrderRowsCopy and follow-up orders are removed by OrderDeletion. Expected refusals
 * come back as text in the result.
 */
#include "orders/order_programming.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/order_deletion.h"
#include "orders/order_rows_copy.h"

namespace repquib {

QString OrderProgramming::invalidDateMessage()
{
    return QStringLiteral("DATA PROGRAMAÇÃO INVÁLIDA");
}

QString OrderProgramming::undoneMessage()
{
    return QStringLiteral("Programação foi desfeita");
}

QString OrderProgramming::undoQuestion(int pedido)
{
    return QStringLiteral("Desfaz a programação do pedido %1?").arg(pedido);
}

bool OrderProgramming::GravaProgramacaoPedido(int pedido, const QDate &date)
{
    Statement update(m_dm.DalmorQuib, QStringLiteral("update  CapPed set  DataProgramacao = ?,  Programado = ?   "
                                                     "Where PEDIDO = ?"));
    // The order number is bound twice: order 500 gets Programado 500. programmedFrom(500)
    // therefore lists the order itself beside its follow-ups, and undo has to tell the two cases
    // apart.
    update.exec({date, pedido, pedido});
    return update.rowsAffected() > 0;
}

QString OrderProgramming::programThis(int pedido, const QDate &date)
{
    if (!date.isValid())
        return invalidDateMessage();
    try {
        FbTransaction transaction(m_dm.DalmorQuib);
        // Returning here skips the commit. A date that is not valid, an order without a row and a
        // database error all give the caller the same text.
        if (!GravaProgramacaoPedido(pedido, date))
            return invalidDateMessage();
        transaction.commit();
    } catch (const DbError &) {
        return invalidDateMessage();
    }
    return {};
}

std::vector<ProgrammedOrder> OrderProgramming::programmedFrom(int pedido)
{
    std::vector<ProgrammedOrder> orders;
    Statement rows(m_dm.DalmorQuib, QStringLiteral("select PEDIDO, DATAPROGRAMACAO from CAPPED where Programado = ? "
                                                   "ORDER BY Programado, PEDIDO"));
    rows.exec({pedido});
    // A null DATAPROGRAMACAO arrives as an invalid QDate, so readers of the list must expect one.
    while (rows.next())
        orders.push_back({rows.value(0).toInt(), rows.value(1).toDate()});
    return orders;
}

FollowUpResult OrderProgramming::CriaPedidoProgramado(int origin, int codRep, const QDate &date,
                                                      const QString &remark, bool withItems)
{
    FollowUpResult result;
    if (!date.isValid()) {
        result.refusal = invalidDateMessage();
        return result;
    }
    // The client comes from the stored origin, whereas the manufacturer is taken from the caller
    // as codRep.
    const int client = Statement(m_dm.DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?"))
                           .scalar({origin})
                           .toInt();

    NewHeader header;
    header.source = origin;
    header.client = client;
    header.remark = remark;
    header.programado = origin;
    header.dataProgramacao = date;
    // An empty option leaves the items out. The new order's number is read from header only after
    // this call, which fills it in.
    OrderRowsCopy(m_dm).writeNewOrder(header, codRep,
                                      withItems ? std::optional(ItemCopy::FollowUp) : std::nullopt);
    result.done = true;
    result.pedido = header.pedido;
    return result;
}

UndoResult OrderProgramming::undo(int openPedido, int selectedPedido)
{
    UndoResult result;
    if (selectedPedido == openPedido) {
        FbTransaction transaction(m_dm.DalmorQuib);
        // The date is bound as a null that still has the QDate type, and Programado goes back to
        // 0, so the order drops out of its own list.
        Statement(m_dm.DalmorQuib, QStringLiteral("update  CapPed set  DataProgramacao = ?,  Programado = ?   "
                                                  "Where PEDIDO = ?"))
            .exec({QVariant(QMetaType(QMetaType::QDate)), 0, openPedido});
        transaction.commit();
        result.changed = true;
        return result;
    }
    // Only an order programmed from the open one is undone here.
    const QVariant origin = Statement(m_dm.DalmorQuib, QStringLiteral("select PROGRAMADO from CAPPED where PEDIDO = ?"))
                                .scalar({selectedPedido});
    // With order 500 open, a selected order whose PROGRAMADO is 500 goes on to deletion; one
    // pointing to 480, or one with no value, returns unchanged and without a message.
    if (origin.isNull() || origin.toInt() != openPedido)
        return result;
    OrderDeletion deletion(m_dm);
    // The refusal is asked for before anything is deleted; a text here ends the undo with changed
    // still false.
    result.message = deletion.refusal(selectedPedido);
    if (!result.message.isEmpty())
        return result;
    deletion.EliminaPedido(selectedPedido);
    result.changed = true;
    result.message = undoneMessage();
    return result;
}

} // namespace repquib
