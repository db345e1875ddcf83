/*
 * Turns a typed order into line figures and order totals. The lines are worked out first and
 * workOutTotals then adds them up, pairing lines[i] with order.items[i], so the two lists must
 * keep the same order. Discount texts are a separate, optional step: workOutLineFigures leaves
 * them out, and workOutOrderWithLines later adds them to such lines without working the figures
 * out again. Nothing is kept between calls.
 */
#include "orders/order_working_out.h"

#include "orders/money_text.h"
#include "orders/order_figures.h"
#include "orders/typed_order.h"

#include <optional>

namespace repquib {

namespace {

// Written builds the discount texts of the lines and of the order; Left skips that work for
// callers that need only numbers.
enum class Texts { Written, Left };

// A line's discount text is its cascade's (recalculateItem). Neighbouring items mostly carry the
// same steps: the text of the last cascade is kept for the next line of the same steps.
class LineDiscountTexts {
public:
    // The reference points into this object and its text changes at the next call with other
    // steps, so callers copy it at once.
    const QString &of(const std::vector<double> &cascade)
    {
        // m_cascade starts empty and would equal the cascade of a first item without steps; the
        // test on m_text makes sure a text is built even then. Items with steps 10+5, 10+5 and 10
        // build two texts, while 10, 5 and 10 build three, since only the last is kept.
        if (!m_text || cascade != m_cascade) {
            m_cascade = cascade;
            m_text = cascadeText(cascade, CascadeTextStyle::Percents);
        }
        return *m_text;
    }

private:
    std::vector<double> m_cascade;
    std::optional<QString> m_text;
};

std::vector<RecalculatedItem> lines(const TypedOrder &order, const OrderCalculationSwitches &switches, Texts texts)
{
    std::vector<RecalculatedItem> out;
    out.reserve(order.items.size());
    LineDiscountTexts discountTexts;
    for (const TypedItem &item : order.items) {
        const std::vector<double> &cascade = order.cascadeOf(item);
        RecalculatedItem line = recalculateItemFigures(item.typed, cascade, order.orderCascade, switches);
        if (texts == Texts::Written)
            line.des = discountTexts.of(cascade);
        out.push_back(std::move(line));
    }
    return out;
}

WorkedOutOrder workOut(const TypedOrder &order, const OrderCalculationSwitches &switches, double orderValueDiscount,
                       Texts texts)
{
    WorkedOutOrder out;
    out.lines = lines(order, switches, texts);
    out.totals = workOutTotals(order, out.lines, switches, orderValueDiscount);
    if (texts == Texts::Written)
        out.totals.desMul = cascadeText(order.orderCascade, CascadeTextStyle::NonZeroPercents);
    return out;
}

} // namespace

// Needs no more lines than the order has items, because each index is used in both lists. It
// leaves desMul unset; the callers that want the text fill it in.
OrderTotals workOutTotals(const TypedOrder &order, const std::vector<RecalculatedItem> &lines,
                          const OrderCalculationSwitches &switches, double orderValueDiscount)
{
    OrderTotals totals;
    double ipi = 0;
    double st = 0;
    std::vector<FigureLine> figureLines;
    figureLines.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RecalculatedItem &line = lines[i];
        const StoredItemValues &typed = order.items[i].typed;
        // Rounding after each addition keeps binary remainders from piling up: 0.1 + 0.2 gives
        // 0.30000000000000004 and is brought back to 0.3 before the next line is added.
        totals.qtdTotal = roundMoney(totals.qtdTotal + line.quantity);
        ipi = roundMoney(ipi + line.ipi);
        st = roundMoney(st + line.st);
        // The typed price and the discount per unit come from the input, the quantity and unit
        // price from the worked-out line.
        figureLines.push_back({line.quantity, typed.typedPrice, line.unitPrice, typed.valueDiscountPerUnit});
    }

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
    // With a discount in value of 12.50 these two are -12.50 and 12.50.
    terms.storedTotal = roundMoney(-orderValueDiscount);
    terms.storedDiscount = roundMoney(orderValueDiscount);
    const OrderFigures figures = orderFigures(figureLines, terms);
    totals.valorPedido = figures.total;
    totals.totDes = figures.discount;
    totals.totIpi = figures.ipi;
    totals.totSubTri = figures.st;
    return totals;
}

std::vector<RecalculatedItem> workOutLineFigures(const TypedOrder &order, const OrderCalculationSwitches &switches)
{
    return lines(order, switches, Texts::Left);
}

// The lines must come from the same order and switches, one for each item in item order. They are
// taken by value, so a caller can move them in.
WorkedOutOrder workOutOrderWithLines(const TypedOrder &order, std::vector<RecalculatedItem> lineFigures,
                                     const OrderCalculationSwitches &switches)
{
    LineDiscountTexts discountTexts;
    for (std::size_t i = 0; i < lineFigures.size(); ++i)
        lineFigures[i].des = discountTexts.of(order.cascadeOf(order.items[i]));
    WorkedOutOrder out;
    out.lines = std::move(lineFigures);
    // Reads out.lines, since lineFigures has been moved from by now.
    out.totals = workOutTotals(order, out.lines, switches, order.valueDiscount);
    out.totals.desMul = cascadeText(order.orderCascade, CascadeTextStyle::NonZeroPercents);
    return out;
}

// The discount passed in replaces order.valueDiscount for the totals; the lines do not depend on
// it.
WorkedOutOrder workOutOrder(const TypedOrder &order, const OrderCalculationSwitches &switches,
                            double orderValueDiscount)
{
    return workOut(order, switches, orderValueDiscount, Texts::Written);
}

WorkedOutOrder workOutOrder(const TypedOrder &order, const OrderCalculationSwitches &switches)
{
    return workOut(order, switches, order.valueDiscount, Texts::Written);
}

// Gives the same numbers as workOutOrder, but writes neither the line texts nor desMul.
WorkedOutOrder workOutOrderFigures(const TypedOrder &order, const OrderCalculationSwitches &switches)
{
    return workOut(order, switches, order.valueDiscount, Texts::Left);
}

} // namespace repquib
