/*
 * Lists a client's earlier orders with one manufacturer and copies single header fields from such
 * an order into the current one. Orders and carriers are read through two different database
 * handles, so the carrier is looked up for each order row in code and not by a join. Each
 * take-over is one update by order number, and its affected row count tells whether a stored order
 * was hit.
 */
#include "orders/client_history.h"

#include "data/dmtab.h"
#include "data/empty_mark.h"
#include "data/statement.h"
#include "orders/order_header_fields.h"

namespace repquib {

QString takenOverText(const QString &stored)
{
    return stored.isEmpty() || isEmptyMark(stored) ? kEmptyHeaderText : stored;
}

QList<HistoryOrder> ClientHistory::earlierOrders(int pedido, int codCli, int codRep, const QDate &today)
{
    Statement orders(m_dm.DalmorQuib,
                     QStringLiteral("select PEDIDO, DATAPEDIDO, CONDICAOPAGAMENTO, DATAENTREGA, DESMUL, OBSERVACAO, "
                                    "CODIGOTRANSPORTADORA, FRETE from CAPPED where PEDIDO <> ? and CODIGOCLIENTE = ? "
                                    "and CODIGOFORNECEDOR = ? and DATAPEDIDO >= ? order by PEDIDO"));
    Statement carrier(m_dm.DalmorQuibTransFB, QStringLiteral("select DESCRICAO, CODIGO from TRANSP Where Codigo = ?"));
    // The day itself is included: with today 29/02/2024 the list starts at 28/02/2019, as
    // addMonths() falls back to the last day of a shorter month.
    orders.exec({pedido, codCli, codRep, today.addMonths(-60)});
    QList<HistoryOrder> list;
    while (orders.next()) {
        HistoryOrder order;
        order.pedido = orders.value(0).toInt();
        order.dataPedido = orders.value(1).toDate();
        order.condicaoPagamento = orders.value(2).toString();
        order.dataEntrega = orders.value(3).toString();
        order.desMul = orders.value(4).toString();
        order.observacao = orders.value(5).toString();
        // Without a carrier row the freight of the order is dropped along with the name and code,
        // as all three are set only on a hit.
        carrier.exec({orders.value(6)});
        if (carrier.next()) {
            order.transp = carrier.value(0).toString();
            order.codTra = carrier.value(1);
            order.frete = orders.value(7).toString().left(3);
        }
        // The same statement is executed again for the next order, so its cursor is closed first.
        carrier.close();
        list.append(order);
    }
    return list;
}

bool ClientHistory::takeOverPaymentCondition(int pedido, const QString &condicaoPagamento)
{
    Statement update(m_dm.DalmorQuib, QStringLiteral("update  CapPed set  CondicaoPagamento = ? Where PEDIDO = ?"));
    update.exec({condicaoPagamento, pedido});
    return update.rowsAffected() > 0;
}

bool ClientHistory::takeOverRemark(int pedido, const QString &observacao)
{
    Statement update(m_dm.DalmorQuib, QStringLiteral("update  CapPed set  OBSERVACAO = ? Where PEDIDO = ?"));
    update.exec({observacao, pedido});
    return update.rowsAffected() > 0;
}

bool ClientHistory::takeOverCarrier(int pedido, const QString &codTra, const QString &frete)
{
    bool ok = false;
    // " 12 " gives 12, while "" and "12a" give 0; the update runs in either case and stores the
    // freight too.
    int code = codTra.trimmed().toInt(&ok);
    if (!ok)
        code = 0;
    Statement update(m_dm.DalmorQuib, QStringLiteral("update  CapPed set  CodigoTransportadora = ?, Frete = ? "
                                                     "Where PEDIDO = ?"));
    update.exec({code, frete, pedido});
    return update.rowsAffected() > 0;
}

} // namespace repquib
