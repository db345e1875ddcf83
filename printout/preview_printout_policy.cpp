/*
 * Builds the three preview-only policies in layers and keeps each as a function-local static, made
 * on the first call and shared from then on. The base helper has the data taken from the rows the
 * caller left, and the second helper adds the title-line change. The invoice-posting policy also
 * swaps the company heading in each layout number for a step of its own.
 */
#include "printout/preview_printout_policy.h"

#include "printout/fill_rules.h"
#include "printout/item_title_line.h"
#include "printout/printout_policy.h"
#include "printout/report_data_module.h"
#include "ui/template/message_window.h"

namespace repquib {

namespace {

// The invoice-posting window's company heading: an own company that cannot be read is
// announced, and the order prints as the shared rule prints it then.
void invoicePostingCompanyHeading(FillContext &context)
{
    const std::optional<int> priority = companyPriority(context);
    if (!priority)
        MostraMensagem(missingCompanyNotice());
    // Without a readable company the heading still runs, with priority 0, once the notice has been
    // shown.
    companyHeadingByPriority(context, priority.value_or(0));
}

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

QString missingCompanyNotice()
{
    return QStringLiteral("Cadastre o usuário - No módulo \"Manutenção\"  ");
}

const PrintoutPolicy &invoicePostingWindowPrintoutPolicy()
{
    static const PrintoutPolicy policy = [] {
        PrintoutPolicy own = previewPrintoutPolicyWithTitleLine(QStringLiteral("TRepForDet045"));
        own.withStep(QStringLiteral("invoicePostingCompanyHeading"), invoicePostingCompanyHeading);
        // replaceStep only records the change. Each layout from 1 to LayoutCount must hold a
        // companyHeading entry, since fillSteps throws for one that lacks it.
        for (int layout = 1; layout <= TDmRel::LayoutCount; ++layout)
            own.replaceStep(layout, QStringLiteral("companyHeading"), QStringLiteral("invoicePostingCompanyHeading"));
        return own;
    }();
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
