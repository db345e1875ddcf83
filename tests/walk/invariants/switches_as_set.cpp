// Each computer works under the manufacturers' switches its users set there, or took over from
// the central office's master data.
#include "tests/walk/invariants/invariants.h"

namespace repquib::testing::walk {

void checkSwitchesAsSet(InvariantContext &context)
{
    for (const Site site : kSites) {
        const std::map<int, QString> stored = context.stored(site).switches();
        for (const auto &[manufacturer, flags] : context.model.switchesOf(site)) {
            const auto found = stored.find(manufacturer);
            const QString held = found == stored.end() ? QString() : ManufacturerFlags(found->second).text();
            if (held != ManufacturerFlags(flags).text())
                context.add("switches as set", site,
                            QStringLiteral("manufacturer %1 holds \"%2\" where \"%3\" was set").arg(manufacturer).arg(held, flags));
        }
    }
}

} // namespace repquib::testing::walk
