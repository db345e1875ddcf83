/*
 * Holds the list of rules run over the walk's computers, the context they share, and the
 * comparison of stored orders with typed ones. Each rule gets the same InvariantContext, reads
 * rows through stored(), takes the expected state from the model and appends what it finds to
 * findings. Two stored orders' rules can lean on matchingVersion, which tries an order's typed
 * versions through sameTyped, and that in turn compares items by position and then the order's own
 * discounts. Amounts are compared as whole ten-thousandths and become text only for the messages.
 */
#include "tests/walk/invariants/invariants.h"

#include "tests/walk/world.h"

namespace repquib::testing::walk {

InvariantContext::InvariantContext(World &world, Model &model) : world(world), model(model) {}

InvariantContext::~InvariantContext() = default;

Stored &InvariantContext::stored(Site site)
{
    return world.site(site).stored();
}

// Callers compare the result with a stored order's number, so 0 has to mean that no window holds
// an order.
int InvariantContext::openOrder(Site site) const
{
    const std::optional<OpenOrder> &open = model.open(site);
    return open ? open->pedido : 0;
}

void InvariantContext::add(const char *invariant, Site site, const QString &detail, int person)
{
    // The computer's name goes in front of the detail here, so a rule passes only the row and its
    // values.
    findings.push_back({QLatin1String(invariant), siteName(site) + QStringLiteral(": ") + detail, person});
}

ManufacturerFlags InvariantContext::switchesOf(Site site, int manufacturer) const
{
    return ManufacturerFlags(model.switches(site, manufacturer));
}

// The list is built on the first call and the same one is returned afterwards, so the reference
// stays good between steps. Its order is the order in which the rules are told; a new rule needs
// an entry here besides its declaration in the header.
const std::vector<Invariant> &invariants()
{
    static const std::vector<Invariant> all{
        {"typed data kept", checkTypedDataKept},
        {"figures as typed", checkFiguresAsTyped},
        {"sent orders present", checkSentOrdersPresent},
        {"orders on their clients", checkOrdersOnTheirClients},
        {"client texts kept", checkClientTextsKept},
        {"order remarks kept", checkOrderRemarksKept},
        {"switches as set", checkSwitchesAsSet},
        {"stock follows movements", checkStockFollowsMovements},
        {"catalogue kept", checkCatalogueKept},
        {"shown and printed as stored", checkShownAndPrinted},
        {"databases consistent", checkDatabasesConsistent},
    };
    return all;
}

QString amountText(qint64 tenThousandths)
{
    // Four decimals are always written, so 65000 gives "6.5000" and -5000 gives "-0.5000". The
    // division is in floating point and serves the messages; comparisons belong on the whole
    // numbers.
    return QString::number(static_cast<double>(tenThousandths) / 10000, 'f', 4);
}

namespace {

QString cascadeText(const std::vector<qint64> &cascade)
{
    QStringList steps;
    for (const qint64 step : cascade)
        steps << amountText(step);
    return QLatin1Char('[') + steps.join(QLatin1Char(' ')) + QLatin1Char(']');
}

// The first difference between two items, empty when they are the same.
QString itemDifference(const ItemVersion &stored, const ItemVersion &typed, bool carriedDescriptions)
{
    // Every branch below returns at once, so the order of the tests decides which difference is
    // told: an item with another product and another price is reported for its product.
    const auto differs = [](const char *what, const QString &storedValue, const QString &typedValue) {
        return QStringLiteral("%1 %2 where %3 was typed").arg(QLatin1String(what), storedValue, typedValue);
    };
    if (stored.productCode != typed.productCode)
        return differs("product", stored.productCode, typed.productCode);
    // Only the typed side is converted: a stored "?" is accepted where the conversion of the typed
    // text gives that same "?", and any other change still counts.
    if (stored.description != typed.description
        && !(carriedDescriptions && stored.description == carriedByWindows1252(typed.description)))
        return differs("description", stored.description, typed.description);
    if (stored.colour != typed.colour)
        return differs("colour", stored.colour, typed.colour);
    if (stored.tipo != typed.tipo)
        return differs("grid", stored.tipo, typed.tipo);
    if (stored.sizes != typed.sizes)
        return QStringLiteral("sizes differ");
    const TypedItem &s = stored.typed;
    const TypedItem &t = typed.typed;
    if (s.quantity != t.quantity)
        return differs("pieces", amountText(s.quantity), amountText(t.quantity));
    if (s.price != t.price)
        return differs("price", amountText(s.price), amountText(t.price));
    if (s.discount != t.discount)
        return differs("discount", amountText(s.discount), amountText(t.discount));
    if (s.ipi != t.ipi)
        return differs("IPI", amountText(s.ipi), amountText(t.ipi));
    if (s.st != t.st)
        return differs("ST", amountText(s.st), amountText(t.st));
    if (s.valueDiscount != t.valueDiscount)
        return differs("discount in value a piece (VALDES)", amountText(s.valueDiscount), amountText(t.valueDiscount));
    // The steps are compared in sequence, so the same discounts in another order count as a
    // difference.
    if (s.cascade != t.cascade)
        return differs("cascade", cascadeText(s.cascade), cascadeText(t.cascade));
    return {};
}

} // namespace

bool sameTyped(const OrderVersion &stored, const OrderVersion &version, bool carriedDescriptions, QString *difference)
{
    QString found;
    // The counts must agree before the loop, which uses one index for both lists.
    if (stored.items.size() != version.items.size()) {
        found = QStringLiteral("%1 items where %2 were typed").arg(stored.items.size()).arg(version.items.size());
    } else {
        // Items are paired by position, and the loop ends at the first that differs; the message
        // counts from 1, so index 0 is told as item 1.
        for (std::size_t i = 0; i < stored.items.size() && found.isEmpty(); ++i) {
            const QString item = itemDifference(stored.items[i], version.items[i], carriedDescriptions);
            if (!item.isEmpty())
                found = QStringLiteral("item %1: %2").arg(i + 1).arg(item);
        }
    }
    if (found.isEmpty() && stored.orderCascade != version.orderCascade)
        found = QStringLiteral("order cascade %1 where %2 was typed")
                    .arg(cascadeText(stored.orderCascade), cascadeText(version.orderCascade));
    if (found.isEmpty() && stored.valueDiscount != version.valueDiscount)
        found = QStringLiteral("order discount in value %1 where %2 was typed")
                    .arg(amountText(stored.valueDiscount), amountText(version.valueDiscount));
    // A caller that wants only the answer passes null, as matchingVersion does. Otherwise the text
    // is overwritten on a match too, and is then empty.
    if (difference)
        *difference = found;
    return found.isEmpty();
}

const OrderVersion *matchingVersion(const ModelOrder &order, const OrderVersion &stored, bool carriedDescriptions)
{
    // Goes from the last version in the list to the first, so when several match the latest in the
    // list is taken. The pointer returned leads into order.versions: it holds only while that
    // order and its list stay unchanged.
    for (auto version = order.versions.rbegin(); version != order.versions.rend(); ++version) {
        if (sameTyped(stored, *version, carriedDescriptions, nullptr))
            return &*version;
    }
    return nullptr;
}

} // namespace repquib::testing::walk
