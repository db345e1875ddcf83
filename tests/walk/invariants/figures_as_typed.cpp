// Every order's stored figures are what its typed data give by hand (tests/figures) under the
// switches its computer's users set or took for its manufacturer: its value, discount, IPI, ST
// and pieces, and each item's pieces, unit price and line total. An order with a posting keeps
// the figures of the switches it was posted under; one kept at its sender's figures, those of
// the switches it was sent under.
#include "tests/figures/figures_by_hand.h"
#include "tests/walk/invariants/invariants.h"

namespace repquib::testing::walk {

namespace {

TypedOrder typedOrderOf(const OrderVersion &version, const ManufacturerFlags &flags)
{
    TypedOrder order;
    order.fourDecimalLines = flags.fourDecimalValues();
    order.position15 = flags.cascadeOnItems() ? QLatin1Char('S') : flags.valuedAtTypedPrices() ? QLatin1Char('1') : QLatin1Char('0');
    for (const ItemVersion &item : version.items)
        order.items.push_back(item.typed);
    order.orderCascade = version.orderCascade;
    order.valueDiscount = version.valueDiscount;
    return order;
}

// A line total keeps four places of its pieces times its unit price: either rounding of a half.
bool lineTotalHolds(const StoredLine &line)
{
    __extension__ typedef __int128 Wide;
    const Wide exact = static_cast<Wide>(line.quantity) * line.unitPrice;
    const Wide stored = static_cast<Wide>(line.total) * 10000;
    return (exact > stored ? exact - stored : stored - exact) <= 5000;
}

// What differs between the stored figures and the hand's, empty when nothing does.
QString figuresDifference(const StoredOrder &order, const std::vector<StoredLine> &lines, const FiguresByHand &hand)
{
    const qint64 expected[5] = {hand.total, hand.discount, hand.ipi, hand.st, hand.quantity};
    const char *const names[5] = {"VALORPEDIDO", "TOTDES", "TOTIPI", "TOTSUBTRI", "QTDTOTAL"};
    QStringList out;
    for (std::size_t at = 0; at < 5; ++at) {
        if (order.figures[at] != expected[at])
            out << QStringLiteral("%1 %2 where the typed data give %3")
                       .arg(QLatin1String(names[at]), amountText(order.figures[at]), amountText(expected[at]));
    }
    if (lines.size() != hand.lines.size())
        return out.join(QStringLiteral("; "));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const StoredLine &line = lines[i];
        const LineByHand &byHand = hand.lines[i];
        if (line.quantity != byHand.quantity || line.unitPrice != byHand.unitPrice || !lineTotalHolds(line)
            || !lineTotalHolds({line.item, byHand.quantity, byHand.unitPrice, line.total}))
            out << QStringLiteral("item %1: %2 x %3 = %4 where the typed data give %5 x %6")
                       .arg(line.item)
                       .arg(amountText(line.quantity), amountText(line.unitPrice), amountText(line.total),
                            amountText(byHand.quantity), amountText(byHand.unitPrice));
    }
    return out.join(QStringLiteral("; "));
}

} // namespace

void checkFiguresAsTyped(InvariantContext &context)
{
    for (const Site site : kSites) {
        Stored &stored = context.stored(site);
        for (const StoredOrder &order : stored.orders()) {
            const ModelOrder *typed = context.model.orderTagged(order.tag);
            if (!typed || order.pedido == context.openOrder(site))
                continue;
            const OrderVersion held = stored.typed(order.pedido);
            const OrderVersion *version = matchingVersion(*typed, held, true);
            if (!version)
                continue; // the typed data broke already: told by its own rule
            std::vector<QString> switches{context.model.switches(site, order.manufacturer)};
            if (order.posted && !typed->postedUnder.empty()) {
                // Posted where its posting was typed, it came with it to the other computers.
                switches = typed->postedUnder;
            }
            const std::vector<StoredLine> lines = stored.lines(order.pedido);
            QString difference;
            for (const QString &flags : switches) {
                difference = figuresDifference(order, lines, figuresByHand(typedOrderOf(*version, ManufacturerFlags(flags))));
                if (difference.isEmpty())
                    break;
            }
            if (!difference.isEmpty())
                context.add("figures as typed", site,
                            QStringLiteral("order %1 (%2)%3: %4")
                                .arg(order.pedido)
                                .arg(order.tag, order.posted ? QStringLiteral(", posted") : QString(), difference));
        }
    }
}

} // namespace repquib::testing::walk
