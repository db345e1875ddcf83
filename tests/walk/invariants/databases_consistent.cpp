// The test support's check of a set of databases (tests/consistency) passes on every computer:
// nothing in limbo, no row under a code no client holds, no order row without its header, no
// order whose figures are not its items'. The order open in a window, between its typing and its
// calculation, is left to its calculation.
#include "tests/consistency/consistency_check.h"
#include "tests/walk/invariants/invariants.h"
#include "tests/walk/world.h"

namespace repquib::testing::walk {

void checkDatabasesConsistent(InvariantContext &context)
{
    for (const Site site : kSites) {
        const QString open = QStringLiteral("PEDIDO=%1").arg(context.openOrder(site));
        for (const QString &fault : context.world.site(site).consistency().faults()) {
            if (context.openOrder(site) != 0 && (fault.contains(open + QLatin1Char(' ')) || fault.endsWith(open)
                                                 || fault.contains(open + QLatin1Char(':'))))
                continue;
            context.add("databases consistent", site, fault);
        }
    }
}

} // namespace repquib::testing::walk
