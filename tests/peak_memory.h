#pragma once

#include <sys/resource.h>

namespace repquib::testing {

// The most memory the process has held so far, in KB: what a step adds to it shows whether the
// step held in memory what it was sent.
inline long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace repquib::testing
