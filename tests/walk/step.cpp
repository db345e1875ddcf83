/*
 * Turns steps into lines of text and back, and gathers the kinds of all step families into one
 * table. Parsing looks the kind up in that table, so a line naming an unknown kind is refused
 * before its site and seed are looked at.
 */
#include "tests/walk/step.h"

#include "tests/walk/installation.h"

namespace repquib::testing::walk {

QString StepLine::text() const
{
    return QStringLiteral("%1 %2 %3").arg(kind, siteName(site)).arg(seed);
}

std::optional<StepLine> StepLine::parse(const QString &line)
{
    const QStringList parts = line.simplified().split(QLatin1Char(' '));
    if (parts.size() != 3 || !stepKind(parts[0]))
        return std::nullopt;
    StepLine step;
    step.kind = parts[0];
    if (parts[1] == QLatin1String("A"))
        step.site = Site::A;
    else if (parts[1] == QLatin1String("B"))
        step.site = Site::B;
    else if (parts[1] == QLatin1String("C"))
        step.site = Site::C;
    else
        return std::nullopt;
    bool number = false;
    // A seed that is negative or above 4294967295 fails here instead of wrapping round to another
    // seed.
    step.seed = parts[2].toUInt(&number);
    if (!number)
        return std::nullopt;
    return step;
}

Site StepContext::site() const
{
    return here.site();
}

const std::vector<StepKind> &stepKinds()
{
    // Built on the first call and not changed afterwards, so the pointers stepKind() gives out
    // stay valid.
    static const std::vector<StepKind> kinds = [] {
        std::vector<StepKind> all;
        for (const auto &family : {clientSteps, orderSteps, programSteps, switchSteps, packageSteps, updateSteps,
                                   centralCopySteps, postingSteps, loadSteps, serverSteps, workbookSteps, killSteps}) {
            for (StepKind &kind : family())
                all.push_back(kind);
        }
        return all;
    }();
    return kinds;
}

const StepKind *stepKind(const QString &name)
{
    for (const StepKind &kind : stepKinds()) {
        if (name == QLatin1String(kind.name))
            return &kind;
    }
    return nullptr;
}

} // namespace repquib::testing::walk
