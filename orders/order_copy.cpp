#include "orders/order_copy.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/statement.h"
#include "orders/order_numbering.h"
#include "orders/order_rows_copy.h"
#include "orders/order_write.h"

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
    return Statement(m_dm.DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?"))
        .scalar({source})
        .toInt();
}

OrderCopyResult OrderCopy::copy(int source, int codRep, int client, int clientSituacao, const QString &remark)
{
    OrderCopyResult result;
    if (clientSituacao == 1 || clientSituacao == 3) {
        result.refusal = QStringLiteral("ESTE CLIENTE NÃO ESTÁ ATIVO!!!!");
        return result;
    }

    OrderNumbering numbering(m_dm);
    const int pedido = numbering.reserve();
    try {
        OrderWrite write(m_dm);
        OrderRowsCopy rows(m_dm);
        NewHeader header;
        header.source = source;
        header.pedido = pedido;
        header.client = client;
        header.pedSeqRep = rows.advanceManufacturerSequence(codRep);
        header.remark = remark;
        rows.insertHeader(header);
        rows.copyOrderDiscounts(source, pedido);
        rows.copyItems(source, pedido, ItemCopy::Copy);
        write.commit();
        result.pedSeq = header.pedSeqRep;
    } catch (const DbError &) {
        try {
            numbering.release(pedido);
        } catch (const DbError &) {
            // The number stays reserved; numbering goes on above it.
        }
        throw;
    }
    result.done = true;
    result.pedido = pedido;
    return result;
}

} // namespace repquib
