#pragma once

#include <QString>

#include <functional>

namespace repquib {

struct FillContext;

// A layout's own fill step, beyond the shared rules, named in its definition file.
using FillStep = std::function<void(FillContext &)>;
void registerFillStep(const QString &name, FillStep step);

// Fills the layout of the context by the steps its definition lists under "fill", in
// their order: the shared rules by name ("salesPerson", {"rule": "sizeGridHeading",
// "columns": 10}, {"rule": "valueFormat", "objects": [...]}) and the layout's own steps.
// Throws ReportError for a step it does not know.
void PreencheRelatorio(FillContext &context);

} // namespace repquib
