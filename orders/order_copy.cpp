/*
 * Decides whether an order may be copied and for whom, and leaves the writing to OrderRowsCopy.
 * Callers ask refusal() first, because copy() checks only the client and not the state of the
 * source order.
 */
#include "orders/order_copy.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/order_rows_copy.h"

namespace repquib {

QString noOrderToShowMessage()
{
    return QStringLiteral("NÃO HÁ PEDIDO PARA VISUALIZAR!!!!");
}

QString orderNotCalculatedMessage()
{
    return QStringLiteral("PEDIDO NÃO FOI CALCULADO");
}

QString OrderCopy::refusal(bool orderOpen, int sitPed)
{
    if (!orderOpen)
        return noOrderToShowMessage();
    if (sitPed == 999)
        return orderNotCalculatedMessage();
    return {};
}

int OrderCopy::sourceClient(int source)
{
    // An order that is not in CAPPED gives 0.
    return Statement(m_dm.DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?"))
        .scalar({source})
        .toInt();
}

OrderCopyResult OrderCopy::copy(int source, int codRep, int client, int clientSituacao, const QString &remark)
{
    OrderCopyResult result;
    // Returns before the writer is reached, so a refused copy reserves no number.
    if (clientSituacao == 1 || clientSituacao == 3) {
        result.refusal = QStringLiteral("ESTE CLIENTE NÃO ESTÁ ATIVO!!!!");
        return result;
    }

    NewHeader header;
    header.source = source;
    header.client = client;
    header.remark = remark;
    // The new number and sequence come back in the header, so they are read only after this call.
    // A DbError passes through to the caller, who then gets no result.
    OrderRowsCopy(m_dm).writeNewOrder(header, codRep, ItemCopy::Copy);
    result.pedSeq = header.pedSeqRep;
    result.done = true;
    result.pedido = header.pedido;
    return result;
}

} // namespace repquib
