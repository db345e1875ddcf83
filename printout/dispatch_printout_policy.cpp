/*
 * Builds one printout policy on the first request and shares it from then on. The policy registers
 * its own fill steps by name, then swaps them in for the shared heading steps of every layout. The
 * step functions run later, while a layout is filled.
 */
#include "printout/dispatch_printout_policy.h"

#include "printout/dispatch_fill_steps.h"
#include "printout/printout_policy.h"
#include "printout/report_data_module.h"

namespace repquib {

namespace {

PrintoutPolicy makeDispatchPolicy()
{
    PrintoutPolicy policy(QStringLiteral("TRepForDet007"));
    policy.withClientAndManufacturer(PrintoutPolicy::ClientAndManufacturer::AsCallerLeftThem)
        .withLayoutType(PrintoutPolicy::LayoutType::ManufacturerSetting)
        .withOutputFolder(dispatchPrintoutFolder, QStringLiteral("C:\\RepQuib\\Email"))
        .withoutNoLayoutNotice()
        .withStep(QStringLiteral("dispatchCompanyHeading"), dispatchCompanyHeading)
        .withStep(QStringLiteral("dispatchCompanyHeadingGuarded"), dispatchCompanyHeadingGuarded)
        .withStep(QStringLiteral("dispatchClientName"), dispatchClientName);
    for (int layout = 1; layout <= TDmRel::LayoutCount; ++layout) {
        // Layout 1 gets the guarded step, where an unreadable Prioridade becomes 0 and prints the
        // name; on the others wholeNumber throws DbError. The names must match those given to
        // withStep above.
        policy.replaceStep(layout, QStringLiteral("companyHeading"),
                           layout == 1 ? QStringLiteral("dispatchCompanyHeadingGuarded")
                                       : QStringLiteral("dispatchCompanyHeading"));
        policy.replaceStep(layout, QStringLiteral("clientName"), QStringLiteral("dispatchClientName"));
    }
    return policy;
}

} // namespace

const PrintoutPolicy &dispatchWindowPrintoutPolicy()
{
    static const PrintoutPolicy policy = makeDispatchPolicy();
    return policy;
}

} // namespace repquib
