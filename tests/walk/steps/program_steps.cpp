// The program ended as a kill or a power cut ends it, whatever window was open, and started again
// by its user.
#include "tests/walk/installation.h"
#include "tests/walk/steps/program_steps.h"
#include "tests/walk/steps/step_helpers.h"
#include "tests/walk/walk_model.h"

namespace repquib::testing::walk {

void startProgram(StepContext &context)
{
    const Installation::Started started = context.here.start();
    for (const QString &notice : context.here.takeNotices())
        see(context, notice);
    if (started.result != StartupResult::Ready)
        throw StepFailure(QStringLiteral("the program did not start on %1").arg(context.here.name()));
    if (started.masterDataTaken) {
        // The central office's products, with their stock, replace this computer's.
        context.model.forgetStockBase(context.site());
        context.model.catalogue(context.site()) = context.model.published().catalogue;
        for (const auto &[manufacturer, flags] : context.model.published().switches)
            context.model.setSwitches(context.site(), manufacturer, flags);
        see(context, QStringLiteral("the central office's master data taken over"));
    }
}

namespace {

StepOutcome endProgram(StepContext &context)
{
    // The order window dies with the program: what it saved stays, its calculation never came.
    context.model.open(context.site()).reset();
    context.here.end();
    startProgram(context);
    return StepOutcome::Done;
}

} // namespace

std::vector<StepKind> programSteps()
{
    return {
        {.name = "program.end", .weight = 6, .sites = {Site::A, Site::B, Site::C}, .run = endProgram, .inOrderWindow = true, .letsDatabasesGo = true},
    };
}

} // namespace repquib::testing::walk
