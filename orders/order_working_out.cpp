#include "orders/order_working_out.h"

#include "orders/money_text.h"
#include "orders/order_figures.h"
#include "orders/typed_order.h"

namespace repquib {

WorkedOutOrder workOutOrder(const TypedOrder &order, const OrderCalculationSwitches &switches,
                            double orderValueDiscount)
{
    WorkedOutOrder out;
    out.lines.reserve(order.items.size());
    OrderTotals &totals = out.totals;
    double ipi = 0;
    double st = 0;
    std::vector<FigureLine> figureLines;
    figureLines.reserve(order.items.size());
    for (const TypedItem &item : order.items) {
        RecalculatedItem line = recalculateItem(item.typed, order.cascadeOf(item), order.orderCascade, switches);
        totals.qtdTotal = roundMoney(totals.qtdTotal + line.quantity);
        ipi = roundMoney(ipi + line.ipi);
        st = roundMoney(st + line.st);
        figureLines.push_back({line.quantity, item.typed.typedPrice, line.unitPrice, item.typed.valueDiscountPerUnit});
        out.lines.push_back(std::move(line));
    }
    totals.desMul = cascadeText(order.orderCascade, CascadeTextStyle::NonZeroPercents);

    // What the order keeps, and what the window shows of it, is what its printouts print: the
    // lines as they print added up, the order's cascade and its discount in value taken to the
    // cent. An order without items holds minus its discount in value, and that discount.
    FigureTerms terms;
    terms.orderCascade = order.orderCascade;
    terms.cascadeInPrices = switches.discountOnItems;
    terms.valuedAtTypedPrices = switches.typedPriceWithTaxes;
    terms.lineDecimals = switches.fourDecimalLines ? 4 : 2;
    terms.ipi = ipi;
    terms.st = st;
    terms.valueDiscount = orderValueDiscount;
    terms.storedTotal = roundMoney(-orderValueDiscount);
    terms.storedDiscount = roundMoney(orderValueDiscount);
    const OrderFigures figures = orderFigures(figureLines, terms);
    totals.valorPedido = figures.total;
    totals.totDes = figures.discount;
    totals.totIpi = figures.ipi;
    totals.totSubTri = figures.st;
    return out;
}

WorkedOutOrder workOutOrder(const TypedOrder &order, const OrderCalculationSwitches &switches)
{
    return workOutOrder(order, switches, order.valueDiscount);
}

} // namespace repquib
