#pragma once

#include "tests/walk/step.h"

namespace repquib::testing::walk {

// The user starts the program on the computer of the step: its start-up, and on a laptop the
// take-over of master data the central office published since. Throws StepFailure when it does
// not start.
void startProgram(StepContext &context);

} // namespace repquib::testing::walk
