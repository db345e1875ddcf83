/*
 * Works out why an order's items may not change and, on request, raises that reason as an
 * exception. Invoices are looked up first and the delivered value only when there are none, so an
 * order with both is refused by its invoice numbers.
 */
#include "orders/posted_items.h"

#include "data/statement.h"
#include "platform/shown_number.h"

#include <QStringList>

namespace repquib {

QString postedItemsRefusal(FbConnection &main, int pedido)
{
    // The invoices posted against the order, and those its commission movements name.
    Statement invoices(main, QStringLiteral("select NF from NFPED where PEDIDO = ? "
                                            "union select NF from COMVEN where PEDIDO = ? order by 1"));
    // The order number is bound twice, once for each half of the union. The union drops
    // duplicates, so an invoice found in both tables is named once.
    invoices.exec({pedido, pedido});
    QStringList named;
    while (invoices.next())
        named << invoices.value(0).toString().trimmed();
    invoices.close();
    if (!named.isEmpty())
        return QStringLiteral("Pedido %1 com faturamento (NF %2) - os itens ficam como foram faturados - Estorne a "
                              "nota - depois altere")
            .arg(pedido)
            .arg(named.join(QStringLiteral(", ")));
    Statement delivery(main, QStringLiteral("select coalesce(VALORENTREGUE, 0) from CAPPED where PEDIDO = ?"));
    // An order without a header row gives a null here, which converts to 0 and so causes no
    // refusal.
    const double delivered = delivery.scalar({pedido}).toDouble();
    if (delivered != 0)
        return QStringLiteral("Pedido %1 com valor entregue (R$ %2) - os itens ficam como foram entregues")
            .arg(pedido)
            .arg(shownNumber(delivered, 2));
    return {};
}

void refuseChangeOfPostedItems(FbConnection &main, int pedido)
{
    // The text doubles as the answer: an empty one means the items may change, and the call simply
    // returns.
    if (const QString refusal = postedItemsRefusal(main, pedido); !refusal.isEmpty())
        throw PostedItemsRefusal(refusal);
}

} // namespace repquib
