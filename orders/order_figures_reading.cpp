/*
 * Gathers an order's lines, cascade and header amounts into the input of orderFigures, which does
 * the arithmetic. workOutOrderFigures goes by the switches it is handed, while readOrderFigures
 * has orderSwitches supply them first. The result then goes through keepPostedFigures and, only
 * when that returns false, through keepStoredSenderFigures.
 */
#include "orders/order_figures_reading.h"

#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/posted_figures.h"
#include "orders/sender_figures.h"
#include "orders/posted_switches.h"

namespace repquib {

OrderFigures workOutOrderFigures(FbConnection &main, int pedido, const ManufacturerFlags &flags)
{
    std::vector<FigureLine> lines;
    // The columns are read by position, so the select list keeps the member order of FigureLine.
    Statement items(main, QStringLiteral("select QTDTOTAL, VALORDIGITADO, PRECOUNITARIO, VALDES from IMPPED "
                                         "where PEDIDO = ? order by ITEM"));
    items.exec({pedido});
    while (items.next())
        lines.push_back({items.number(0), items.number(1), items.number(2), items.number(3)});

    FigureTerms terms;
    // The order of SEQ matters, as each step is taken from what the last one left: 10 and then 5
    // on 100.00 take 10.00 and 4.50.
    Statement cascade(main, QStringLiteral("select PERCENTUAL from PERMULFIN where PEDIDO = ? order by SEQ"));
    cascade.exec({pedido});
    while (cascade.next())
        terms.orderCascade.push_back(cascade.number(0));
    Statement order(main, QStringLiteral("select TOTIPI, TOTSUBTRI, VALDESDIG, VALORPEDIDO, TOTDES from CAPPED where PEDIDO = ?"));
    order.exec({pedido});
    // Without a header row the amounts stay 0.
    if (order.next()) {
        terms.ipi = order.number(0);
        terms.st = order.number(1);
        terms.valueDiscount = order.number(2);
        terms.storedTotal = order.number(3);
        terms.storedDiscount = order.number(4);
    }
    terms.cascadeInPrices = flags.cascadeOnItems();
    terms.valuedAtTypedPrices = flags.valuedAtTypedPrices();
    terms.lineDecimals = flags.fourDecimalValues() ? 4 : 2;
    return orderFigures(lines, terms);
}

OrderFigures readOrderFigures(FbConnection &main, int pedido, const ManufacturerFlags &flags)
{
    OrderFigures figures = workOutOrderFigures(main, pedido, orderSwitches(main, pedido, flags));
    if (!keepPostedFigures(main, pedido, figures))
        keepStoredSenderFigures(main, pedido, figures);
    return figures;
}

} // namespace repquib
