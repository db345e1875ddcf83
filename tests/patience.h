#pragma once

namespace repquib::testing {

// How long a test waits for a condition that must come (a process to end, a window to close)
// before it calls the condition failed. Such a wait ends as soon as its condition holds, so it
// costs nothing when the code is right; the bound only has to outlast a slow, loaded machine.
inline constexpr int kPatienceMs = 120000;

} // namespace repquib::testing
