#pragma once

#include "tests/walk/step.h"

namespace repquib::testing::walk {

// The user leaves the order window open on the computer of the step: it cannot be left before
// the order is calculated, so "Calculo do pedido" comes first.
void finishOpenOrder(StepContext &context);

} // namespace repquib::testing::walk
