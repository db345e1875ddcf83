/*
 * Builds the printout policies of three order-sending windows from one recipe; only the window
 * name differs. Each accessor builds its policy on the first call and keeps it in a function-local
 * static, so callers share one unchanging object for the rest of the run. The folder function goes
 * into the policy as a callback, because the folder depends on the TDMTab it is given.
 */
#include "printout/central_send_printout_policy.h"

#include "printout/dispatch_fill_steps.h"
#include "printout/item_title_line.h"
#include "printout/printout_policy.h"

#include <QDir>

namespace repquib {

namespace {

// The user's folder + "Email", else "C:\RepQuib\Email", made with its parents.
QString centralSendPrintoutFolder(TDMTab &dm)
{
    const QString folder = dispatchPrintoutFolder(dm);
    // dispatchPrintoutFolder creates at most the parent of the default folder, so the last level
    // is made here; mkpath leaves an existing folder as it is.
    QDir().mkpath(folder);
    return folder;
}

PrintoutPolicy centralSendPrintoutPolicy(const QString &window)
{
    PrintoutPolicy policy(window);
    policy.withClientAndManufacturer(PrintoutPolicy::ClientAndManufacturer::AsCallerLeftThem)
        .withLayoutType(PrintoutPolicy::LayoutType::ManufacturerSetting)
        .withOutputFolder(centralSendPrintoutFolder, QStringLiteral("C:\\RepQuib\\Email"));
    useItemTitleLine(policy);
    return policy;
}

} // namespace

const PrintoutPolicy &ftpExportWindowPrintoutPolicy()
{
    static const PrintoutPolicy policy = centralSendPrintoutPolicy(QStringLiteral("TRepForDet042"));
    return policy;
}

const PrintoutPolicy &dropboxWindowPrintoutPolicy()
{
    static const PrintoutPolicy policy = centralSendPrintoutPolicy(QStringLiteral("TRepForDet047"));
    return policy;
}

const PrintoutPolicy &remoteCopyWindowPrintoutPolicy()
{
    static const PrintoutPolicy policy = centralSendPrintoutPolicy(QStringLiteral("TRepForDet092"));
    return policy;
}

} // namespace repquib
