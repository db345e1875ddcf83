#include "tests/walk/step.h"

namespace repquib::testing::walk {

std::vector<StepKind> workbookSteps()
{
    return {};
}

} // namespace repquib::testing::walk
