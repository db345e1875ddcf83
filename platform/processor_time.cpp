/*
 * Reads a process's CPU clock and converts it to whole milliseconds: 2 s and 345,678,901 ns give
 * 2345.
 */
#include "platform/processor_time.h"

#include <ctime>

namespace repquib {

std::optional<qint64> processorTimeMs(qint64 processId)
{
    clockid_t clock{};
    timespec taken{};
    if (processId <= 0 || clock_getcpuclockid(static_cast<pid_t>(processId), &clock) != 0
        || clock_gettime(clock, &taken) != 0)
        return std::nullopt;
    return qint64(taken.tv_sec) * 1000 + taken.tv_nsec / 1'000'000;
}

} // namespace repquib
