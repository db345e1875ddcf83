#include "printout/query_printout_policy.h"

#include "printout/printout_policy.h"

namespace repquib {

const PrintoutPolicy &queryWindowPrintoutPolicy()
{
    static const PrintoutPolicy policy =
        PrintoutPolicy(QStringLiteral("TRepForDet003"))
            .withClientAndManufacturer(PrintoutPolicy::ClientAndManufacturer::AsCallerLeftThem)
            .withLayoutType(PrintoutPolicy::LayoutType::ManufacturerSetting)
            // The query window heads layout 7 with whatever its design shows.
            .skipStep(7, QStringLiteral("manufacturerHeading"));
    return policy;
}

} // namespace repquib
