#pragma once

#include <QString>

#include <functional>

namespace repquib {

struct FillContext;
class PrintoutPolicy;

// A layout's own fill step, beyond the shared rules, named in its definition file.
using FillStep = std::function<void(FillContext &)>;
void registerFillStep(const QString &name, FillStep step);

// Fills the layout of the context by the steps its definition lists under "fill", in
// their order: the shared rules by name ("salesPerson", {"rule": "sizeGridHeading",
// "columns": 10}, {"rule": "valueFormat", "objects": [...], "prices": [...]}) and the layout's own steps.
// Throws ReportError for a step it does not know.
void PreencheRelatorio(FillContext &context);

// The same for layout number `layout` as a window's copy of the printout fills it: the
// fill list after the policy's changes, the policy's own steps before the shared ones.
void PreencheRelatorio(FillContext &context, int layout, const PrintoutPolicy &policy);

} // namespace repquib
