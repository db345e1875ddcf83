#include "printout/preview_printout_policy.h"

#include "printout/item_title_line.h"
#include "printout/printout_policy.h"

namespace repquib {

namespace {

PrintoutPolicy previewPrintoutPolicy(const QString &window)
{
    PrintoutPolicy policy(window);
    policy.withClientAndManufacturer(PrintoutPolicy::ClientAndManufacturer::AsCallerLeftThem)
        .withLayoutType(PrintoutPolicy::LayoutType::ManufacturerSetting)
        .previewOnly();
    return policy;
}

PrintoutPolicy previewPrintoutPolicyWithTitleLine(const QString &window)
{
    PrintoutPolicy policy = previewPrintoutPolicy(window);
    useItemTitleLine(policy);
    return policy;
}

} // namespace

const PrintoutPolicy &invoicePostingWindowPrintoutPolicy()
{
    static const PrintoutPolicy policy = previewPrintoutPolicyWithTitleLine(QStringLiteral("TRepForDet045"));
    return policy;
}

const PrintoutPolicy &orderCycleListPrintoutPolicy()
{
    static const PrintoutPolicy policy = previewPrintoutPolicyWithTitleLine(QStringLiteral("TRepForDet082"));
    return policy;
}

const PrintoutPolicy &orderLoadingWindowPrintoutPolicy()
{
    static const PrintoutPolicy policy = previewPrintoutPolicy(QStringLiteral("TRepForDet095"));
    return policy;
}

} // namespace repquib
