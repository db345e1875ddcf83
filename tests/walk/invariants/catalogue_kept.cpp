// A computer's catalogue is what its users registered or imported, or what it took over from the
// central office (the update's master data, the pull): each manufacturer's product once under its
// code, with its description and price; no other road changes or doubles one.
#include "tests/walk/invariants/invariants.h"
#include "tests/walk/world_template.h"

#include <cmath>

namespace repquib::testing::walk {

// Walks from the stored rows to the model, so every finding is about a row the database holds. One
// row may give several findings, since the description, IPI, sizes and price are compared one
// after another without stopping at the first difference.
void checkCatalogueKept(InvariantContext &context)
{
    for (const Site site : kSites) {
        for (int manufacturer = kFirstManufacturer; manufacturer <= kLastManufacturer; ++manufacturer) {
            // Begun anew for each manufacturer: the same code under two manufacturers is two
            // products, not a double.
            std::map<QString, int> seen;
            for (const Stored::Product &product : context.stored(site).products(manufacturer)) {
                const QString key = QStringLiteral("manufacturer %1's product %2").arg(manufacturer).arg(product.code);
                // Testing for exactly 2 tells a double once: a third row brings the count to 3 and
                // adds nothing. The repeated row still goes on to the comparisons below.
                if (++seen[product.code] == 2)
                    context.add("catalogue kept", site, key + QStringLiteral(" is registered twice"));
                const auto registered = context.model.catalogue(site).find({manufacturer, product.code});
                if (registered == context.model.catalogue(site).end()) {
                    // Without a registered entry there is nothing to compare with, and the
                    // iterator must not be read, hence the continue.
                    context.add("catalogue kept", site, key + QStringLiteral(" was never registered"));
                    continue;
                }
                if (product.description != registered->second.description)
                    context.add("catalogue kept", site,
                                key + QStringLiteral(": description \"%1\" where \"%2\" was registered")
                                          .arg(product.description, registered->second.description));
                // The stored rate is scaled to the model's whole ten-thousandths and rounded
                // before comparing, so a tiny binary fraction cannot make equal rates differ: 6.5
                // becomes 65000, told as 6.5000.
                if (std::llround(product.ipi * 10000) != registered->second.ipi)
                    context.add("catalogue kept", site,
                                key + QStringLiteral(": IPI %1 where %2 was registered")
                                          .arg(amountText(std::llround(product.ipi * 10000)), amountText(registered->second.ipi)));
                if (product.sized != registered->second.sized)
                    context.add("catalogue kept", site,
                                key + (product.sized ? QStringLiteral(": sizes it was registered without")
                                                     : QStringLiteral(": its sizes are gone")));
                if (product.price != registered->second.price)
                    context.add("catalogue kept", site,
                                key + QStringLiteral(": price %1 where %2 was registered")
                                          .arg(amountText(product.price), amountText(registered->second.price)));
            }
        }
    }
}

} // namespace repquib::testing::walk
