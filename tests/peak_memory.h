#pragma once

#include <fstream>
#include <string>

#include <sys/resource.h>

namespace repquib::testing {

// The most memory the process has held so far (since the last restartPeakMemory()), in KB: what a
// step adds to it shows whether the step held in memory what it was sent.
inline long peakMemoryKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Counts the most memory held afresh from what the process holds now, so that a step is measured
// whatever the steps before it held. False where the system does not allow it.
inline bool restartPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

} // namespace repquib::testing
