// No order is lost or doubled: every order stays on the computer it was typed on, and on every
// computer that received it (the central office once it took the package, the copy or the phone's
// order; a laptop once an update or a pull brought it), once each, unless its user there let it
// go when asked.
#include "tests/walk/invariants/invariants.h"

namespace repquib::testing::walk {

void checkSentOrdersPresent(InvariantContext &context)
{
    for (const Site site : kSites) {
        const std::map<QString, std::vector<int>> held = context.stored(site).ordersByTag();
        for (const ModelOrder &order : context.model.orders()) {
            if (!order.mustBeAt.count(site))
                continue;
            const auto found = held.find(order.tag);
            if (found == held.end())
                context.add("sent orders present", site, QStringLiteral("order %1 is missing").arg(order.tag));
            else if (found->second.size() > 1)
                context.add("sent orders present", site,
                            QStringLiteral("order %1 is stored %2 times").arg(order.tag).arg(found->second.size()));
        }
    }
}

} // namespace repquib::testing::walk
