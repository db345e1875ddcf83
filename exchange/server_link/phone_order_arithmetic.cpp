#include "exchange/server_link/phone_order_arithmetic.h"

#include "exchange/server_link/received_order.h"
#include "orders/money_text.h"

namespace repquib {

KeptPhoneOrder keptPhoneOrder(const std::vector<ServerItem> &items, double ownDiscount,
                              const OrderCalculationSwitches &switches)
{
    KeptPhoneOrder kept;
    kept.ownDiscount = roundMoney(ownDiscount);
    std::vector<FigureLine> figureLines;
    double ipi = 0; // the taxes as the calculation adds them up
    double st = 0;
    static const std::vector<double> noCascade;
    for (const ServerItem &item : items) {
        StoredItemValues stored;
        stored.quantity = item.quantidade;
        stored.typedPrice = roundMoney(item.valUni);
        stored.valueDiscountPerUnit = roundMoney(item.desVal / item.quantidade);
        stored.ipiRate = roundMoney(item.ipi);
        const RecalculatedItem line = recalculateItem(stored, noCascade, noCascade, switches);
        ipi = roundMoney(ipi + line.ipi);
        st = roundMoney(st + line.st);
        figureLines.push_back({line.quantity, stored.typedPrice, line.unitPrice, stored.valueDiscountPerUnit});
        kept.items.push_back(stored);
        kept.lines.push_back(line);
    }
    FigureTerms terms;
    terms.cascadeInPrices = switches.discountOnItems;
    terms.valuedAtTypedPrices = switches.typedPriceWithTaxes;
    terms.lineDecimals = switches.fourDecimalLines ? 4 : 2;
    terms.ipi = ipi;
    terms.st = st;
    terms.valueDiscount = kept.ownDiscount;
    kept.figures = orderFigures(figureLines, terms);
    return kept;
}

} // namespace repquib
