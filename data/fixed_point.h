#pragma once

#include <cstdint>

namespace repquib {

// A fixed-point column (numeric with `places` decimals) keeps a number bound to it as whole units
// of its last decimal, the half rounded up, and hands them back as a double. The binding of
// statements and the reading of their rows go through these two, and so does whatever works out
// beforehand what a column will keep of a value.

// The units a fixed-point column of `places` decimals keeps of the value (not range-checked: a
// value beyond 64 bits gives what the column cannot hold).
double fixedPointUnits(double value, int places);

// The value read back of `units` of a column of `places` decimals.
double fixedPointValue(std::int64_t units, int places);

// What such a column keeps of the value, as it reads back.
double keptInFixedPoint(double value, int places);

} // namespace repquib
