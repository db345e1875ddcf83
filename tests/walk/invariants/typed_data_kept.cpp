// No figure a user typed changes on the way: every order's rows on every computer hold the
// typed data of a version of it that a user typed (its items' products, pieces and sizes, prices,
// discounts, taxes, discounts in value and cascades, the order's cascade and discount in value).
// A description may come as a Windows-1252 file carries it only where the order's texts were
// never held whole.
#include "tests/walk/invariants/invariants.h"

namespace repquib::testing::walk {

void checkTypedDataKept(InvariantContext &context)
{
    for (const Site site : kSites) {
        Stored &stored = context.stored(site);
        for (const StoredOrder &order : stored.orders()) {
            if (order.pedido == context.openOrder(site))
                continue;
            const QString key = QStringLiteral("order %1 (%2)").arg(order.pedido).arg(order.tag);
            if (order.tag.isEmpty()) {
                context.add("typed data kept", site,
                            QStringLiteral("order %1 has no remark a user typed: \"%2\"").arg(order.pedido).arg(order.remark.left(40)));
                continue;
            }
            const ModelOrder *typed = context.model.orderTagged(order.tag);
            if (!typed) {
                context.add("typed data kept", site, key + QStringLiteral(": no user typed this order"));
                continue;
            }
            const OrderVersion held = stored.typed(order.pedido);
            const bool carried = !typed->heldTexts.count(site);
            if (matchingVersion(*typed, held, carried))
                continue;
            QString difference;
            sameTyped(held, typed->versions.back(), carried, &difference);
            context.add("typed data kept", site, key + QStringLiteral(": ") + difference);
        }
    }
}

} // namespace repquib::testing::walk
