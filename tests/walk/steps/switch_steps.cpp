// A manufacturer's switches changed on a computer: the order window's "incida sobre os itens"
// (position 15 "S" or "0"), or the own company window's boxes for the own company's orders (line
// totals of four decimals at position 11, the order valued at its typed prices at position 15).
#include "data/option_flags.h"
#include "orders/order_switches.h"
#include "registrations/own_company.h"
#include "tests/walk/installation.h"
#include "tests/walk/steps/step_helpers.h"
#include "tests/walk/world_template.h"

namespace repquib::testing::walk {

namespace {

StepOutcome changeOrderWindowSwitch(StepContext &context)
{
    const int manufacturer = context.random.uniform(kFirstManufacturer, kLastManufacturer);
    ManufacturerFlags expected(context.model.switches(context.site(), manufacturer));
    const bool checked = !expected.cascadeOnItems();
    expected.set(15, checked ? QLatin1Char('S') : QLatin1Char('0'));
    storeManufacturerSwitch(context.here.dm(), manufacturer, ManufacturerSwitch::IncItens, checked);
    context.model.setSwitches(context.site(), manufacturer, expected.text());
    see(context, QStringLiteral("manufacturer %1: incida sobre os itens %2").arg(manufacturer).arg(checked ? "S" : "0"));
    return StepOutcome::Done;
}

StepOutcome changeOwnCompanySwitch(StepContext &context)
{
    OwnCompanyStore store(context.here.dm());
    OwnCompany company = store.load();
    const ManufacturerFlags::Box box =
        context.random.chance(50) ? ManufacturerFlags::CasaDecimalValor : ManufacturerFlags::SemIpiST;
    const bool checked = !company.ParEmp.boxChecked(box);
    company.ParEmp.setBox(box, checked);
    ManufacturerFlags expected(context.model.switches(context.site(), 1));
    expected.setBox(box, checked);
    if (store.save(company, QString(), QString()) != OwnCompanyStore::Result::Saved)
        throw StepFailure(QStringLiteral("the own company was not saved"));
    context.model.setSwitches(context.site(), 1, expected.text());
    see(context, QStringLiteral("own company: box %1 %2").arg(static_cast<int>(box)).arg(checked ? "on" : "off"));
    return StepOutcome::Done;
}

} // namespace

std::vector<StepKind> switchSteps()
{
    // The central office's switches are drawn as often as both laptops' together: every laptop
    // takes them over, so a change there sets both apart from it until they take it.
    const std::vector<Site> sites{Site::A, Site::B, Site::C, Site::C};
    return {
        {.name = "switch.order", .weight = 4, .sites = sites, .run = changeOrderWindowSwitch},
        {.name = "switch.company", .weight = 3, .sites = sites, .run = changeOwnCompanySwitch},
    };
}

} // namespace repquib::testing::walk
