#include "tests/walk/step.h"

namespace repquib::testing::walk {

std::vector<StepKind> serverSteps()
{
    return {};
}

} // namespace repquib::testing::walk
