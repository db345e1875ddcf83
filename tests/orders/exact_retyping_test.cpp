// An order received without what was typed (its typed prices and its items' discounts in value per
// piece) is typed anew so that this computer's working-out gives back every figure its sender
// stated: the sender's figures here are worked out by hand (tests/figures/figures_by_hand.h).
#include "orders/order_working_out.h"
#include "orders/sent_order_typing.h"
#include "tests/figures/figures_by_hand.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

double fromUnits(qint64 tenThousandths)
{
    return static_cast<double>(tenThousandths) / 10000;
}

std::vector<double> percents(const std::vector<qint64> &cascade)
{
    std::vector<double> out;
    for (const qint64 step : cascade)
        out.push_back(fromUnits(step));
    return out;
}

OrderCalculationSwitches switchesOf(QChar position15, bool fourDecimalLines)
{
    return {.discountOnItems = position15 == QLatin1Char('S'),
            .typedPriceWithTaxes = position15 == QLatin1Char('1'),
            .fourDecimalLines = fourDecimalLines};
}

// The order as a file that lacks what was typed brings it: each item's pieces, discount, cascade,
// rates and the unit price its sender stored, no typed price and no discount in value per piece;
// the order's cascade and discount in value. Items of one product share its cascade rows.
repquib::TypedOrder received(const testing::TypedOrder &typed, const FiguresByHand &sender,
                             const std::vector<int> &products = {})
{
    repquib::TypedOrder order;
    order.found = true;
    order.orderCascade = percents(typed.orderCascade);
    order.valueDiscount = fromUnits(typed.valueDiscount);
    for (std::size_t i = 0; i < typed.items.size(); ++i) {
        const testing::TypedItem &item = typed.items[i];
        repquib::TypedItem row;
        row.item = static_cast<int>(i + 1);
        row.cascadeProduct = QStringLiteral("REF%1").arg(products.empty() ? static_cast<int>(i) : products[i]);
        row.cascadeColour = QStringLiteral("*");
        row.typed.quantity = fromUnits(item.quantity);
        row.typed.discountPercent = fromUnits(item.discount);
        row.typed.ipiRate = fromUnits(item.ipi);
        row.typed.stRate = fromUnits(item.st);
        row.storedUnitPrice = fromUnits(sender.lines[i].unitPrice);
        if (!item.cascade.empty())
            order.itemCascades.insert(repquib::TypedOrder::cascadeKey(row.cascadeProduct, row.cascadeColour), percents(item.cascade));
        order.items.push_back(row);
    }
    return order;
}

SentFigures sentFigures(const repquib::TypedOrder &order, const FiguresByHand &sender)
{
    return sentFiguresOf(order, fromUnits(sender.total), fromUnits(sender.discount), fromUnits(sender.ipi),
                         fromUnits(sender.st));
}

// What the receiver stores of the order, worked out from what the typing left, against the
// sender's figures by hand: each unit price and line total, the total, discount and taxes.
void expectSendersFigures(const SentTyping &typing, const FiguresByHand &sender, const OrderCalculationSwitches &here,
                          int lineDecimals)
{
    ASSERT_FALSE(typing.kept) << "no typed data found";
    const WorkedOutOrder worked = workOutOrder(typing.typed, here);
    ASSERT_EQ(worked.lines.size(), sender.lines.size());
    for (std::size_t i = 0; i < worked.lines.size(); ++i) {
        EXPECT_EQ(std::llround(worked.lines[i].unitPrice * 10000), sender.lines[i].unitPrice) << "item " << i + 1;
        const qint64 printedTotal = std::llround(worked.lines[i].lineTotal * 10000);
        const qint64 step = lineDecimals == 4 ? 1 : 100;
        EXPECT_EQ((printedTotal + step / 2) / step * step, sender.lines[i].total) << "item " << i + 1 << " line total";
        EXPECT_GE(typing.typed.items[i].typed.valueDiscountPerUnit, 0.0) << "item " << i + 1;
    }
    EXPECT_EQ(std::llround(worked.totals.valorPedido * 10000), sender.total) << "VALORPEDIDO";
    EXPECT_EQ(std::llround(worked.totals.totDes * 10000), sender.discount) << "TOTDES";
    EXPECT_EQ(std::llround(worked.totals.totIpi * 10000), sender.ipi) << "TOTIPI";
    EXPECT_EQ(std::llround(worked.totals.totSubTri * 10000), sender.st) << "TOTSUBTRI";
    EXPECT_GE(typing.typed.valueDiscount, 0.0);
}

// Where no typed data can give the sender's figures here: an order valued at its typed prices
// counts them whole with their taxes and may come to more than its lines, which an order received
// where position 15 is "0" or "S" never does (its cascade and discount in value only take off); and
// an item's unit price where it is "1" is at most its typed price, which its IPI and ST fix, below
// a unit price that carries those taxes.
bool noTypingGivesThem(const testing::TypedOrder &order, const FiguresByHand &sent, QChar receiver)
{
    const QChar sender = order.position15;
    if (sender == QLatin1Char('1') && receiver != QLatin1Char('1')) {
        qint64 lines = 0;
        for (const LineByHand &line : sent.lines)
            lines += line.total;
        return sent.total > (lines + 50) / 100 * 100;
    }
    if (receiver == QLatin1Char('1') && sender != QLatin1Char('1')) {
        for (std::size_t i = 0; i < order.items.size(); ++i) {
            const testing::TypedItem &item = order.items[i];
            if ((item.ipi != 0 || item.st != 0) && sent.lines[i].unitPrice > item.price)
                return true;
        }
    }
    return false;
}

testing::TypedItem item(qint64 price, qint64 quantity, qint64 valueDiscount = 0)
{
    testing::TypedItem out;
    out.price = price;
    out.quantity = quantity;
    out.valueDiscount = valueDiscount;
    return out;
}

constexpr qint64 k = 10000; // one, in ten-thousandths

// The orders of the reports that came back wrong, and their neighbours, received under every
// position 15 from a sender under each.
TEST(ExactRetyping, AnOrderWithoutItsTypedPricesGivesBackEveryFigureItsSenderStated)
{
    struct Case {
        const char *name;
        testing::TypedOrder order;
        std::vector<int> products;
    };
    std::vector<Case> cases;
    {
        testing::TypedOrder order; // 10 x 100,00 less 10,00 a piece, 10 % off the order: 800,00 / 200,00
        order.items = {item(100 * k, 10 * k, 10 * k)};
        order.orderCascade = {10 * k};
        cases.push_back({"value discount under the order's cascade", order, {}});
        order.items.push_back(item(50 * k, 10 * k));
        cases.push_back({"and a second item at its price", order, {}});
        order.items = {item(100 * k, 10 * k, 10 * k)};
        order.items[0].ipi = 10 * k;
        cases.push_back({"with IPI", order, {}});
        order.items[0].st = 5 * k;
        order.items[0].discount = 5 * k;
        cases.push_back({"with IPI, ST and a discount", order, {}});
    }
    {
        testing::TypedOrder order; // four-decimal prices, an item cascade, a discount in value on the order
        testing::TypedItem first = item(123456, 3 * k, 1234);
        first.cascade = {5 * k, 2 * k};
        testing::TypedItem second = item(98765, 7 * k + 5000);
        second.ipi = 15 * k;
        order.items = {first, second};
        order.orderCascade = {3 * k, 2 * k};
        order.valueDiscount = 150000;
        cases.push_back({"four-decimal prices", order, {}});
        order.fourDecimalLines = true;
        cases.push_back({"four-decimal prices and lines", order, {}});
    }
    {
        testing::TypedOrder order; // 3 x 40.000,00 less 0,01 a piece
        order.items = {item(40000 * k, 3 * k, 100)};
        cases.push_back({"3 x 40.000,00 less 0,01", order, {}});
    }
    {
        testing::TypedOrder order; // two items of one product, in two colours, one with less off
        order.items = {item(80 * k, 6 * k, 2 * k), item(80 * k, 4 * k)};
        order.items[0].cascade = {10 * k};
        order.items[1].cascade = {10 * k};
        order.orderCascade = {5 * k};
        cases.push_back({"two items of one product", order, {7, 7}});
    }
    for (Case &c : cases) {
        for (const QChar sender : {QLatin1Char('0'), QLatin1Char('S'), QLatin1Char('1')}) {
            c.order.position15 = sender;
            const FiguresByHand sent = figuresByHand(c.order);
            const repquib::TypedOrder order = received(c.order, sent, c.products);
            for (const QChar receiver : {QLatin1Char('0'), QLatin1Char('S'), QLatin1Char('1')}) {
                SCOPED_TRACE(std::string(c.name) + ": sent under \"" + sender.toLatin1() + "\", received under \""
                             + receiver.toLatin1() + "\"");
                const OrderCalculationSwitches here = switchesOf(receiver, c.order.fourDecimalLines);
                const SentTyping typing = typingOfSentOrder(order, sentFigures(order, sent), here);
                if (noTypingGivesThem(c.order, sent, receiver)) {
                    EXPECT_TRUE(typing.kept) << "typed data found where none give the sender's figures";
                    continue;
                }
                expectSendersFigures(typing, sent, here, c.order.fourDecimalLines ? 4 : 2);
                // The same file taken again types it alike.
                const SentTyping again = typingOfSentOrder(order, sentFigures(order, sent), here);
                for (std::size_t i = 0; i < order.items.size(); ++i) {
                    EXPECT_EQ(again.typed.items[i].typed.typedPrice, typing.typed.items[i].typed.typedPrice);
                    EXPECT_EQ(again.typed.items[i].typed.valueDiscountPerUnit,
                              typing.typed.items[i].typed.valueDiscountPerUnit);
                }
            }
        }
    }
}

// Orders generated with a fixed seed, worked out by hand under each setting a sender may have and
// received under each: what the receiver works out from the typing is what the sender stated, or
// the order keeps the sender's figures as they came (counted: where the switches differ, mostly
// orders no typed data can give them).
TEST(ExactRetyping, GeneratedOrdersSentWithoutTheirTypedPricesKeepTheirSendersFigures)
{
    QRandomGenerator random(146);
    const auto percent = [&](int chance, int upTo) -> qint64 {
        return random.bounded(100) < chance ? random.bounded(1, upTo + 1) * 5000 : 0;
    };
    int orders = 0;
    int impossible = 0;
    int kept = 0;
    for (int n = 0; n < 60; ++n) {
        testing::TypedOrder order;
        const int items = random.bounded(1, 6);
        for (int i = 0; i < items; ++i) {
            testing::TypedItem typed = item(random.bounded(1, 5000 * 100) * 100, random.bounded(1, 40) * k);
            typed.discount = percent(30, 20);
            typed.ipi = percent(30, 30);
            typed.st = percent(15, 30);
            if (random.bounded(100) < 40)
                typed.valueDiscount = random.bounded(0, static_cast<int>(typed.price / 10 / 100) + 1) * 100;
            if (random.bounded(100) < 20)
                typed.cascade = {percent(100, 10)};
            order.items.push_back(typed);
        }
        if (random.bounded(100) < 50)
            order.orderCascade = {percent(100, 10)};
        if (random.bounded(100) < 20)
            order.valueDiscount = random.bounded(0, 50) * 100;
        order.fourDecimalLines = random.bounded(2) == 1;
        for (const QChar sender : {QLatin1Char('0'), QLatin1Char('S'), QLatin1Char('1')}) {
            order.position15 = sender;
            const FiguresByHand sent = figuresByHand(order);
            if (sent.total < 0)
                continue;
            const repquib::TypedOrder arrived = received(order, sent);
            for (const QChar receiver : {QLatin1Char('0'), QLatin1Char('S'), QLatin1Char('1')}) {
                SCOPED_TRACE("order " + std::to_string(n) + " sent under \"" + sender.toLatin1()
                             + "\", received under \"" + receiver.toLatin1() + "\"");
                const OrderCalculationSwitches here = switchesOf(receiver, order.fourDecimalLines);
                const SentTyping typing = typingOfSentOrder(arrived, sentFigures(arrived, sent), here);
                ++orders;
                if (!typing.kept)
                    expectSendersFigures(typing, sent, here, order.fourDecimalLines ? 4 : 2);
                else if (noTypingGivesThem(order, sent, receiver))
                    ++impossible;
                else
                    ++kept;
            }
        }
    }
    std::cout << orders << " received orders: " << impossible << " that no typed data fit kept as they came, " << kept
              << " others kept as they came where no typed data were found\n";
}

} // namespace
} // namespace repquib::testing
