#pragma once

#include <ctime>

namespace repquib::testing {

// The processor time this process has taken so far, in seconds.
double processProcessorSeconds();

// Ends the test program, naming the seed and run of the input, when reading one input takes
// more of this process's processor time than the bound: a parser that never ends fails the run
// instead of stalling it. The process's processor time is what a busy machine does not stretch,
// as it does the clock on the wall. One input at a time: arm() before it, disarm() after.
class ProcessorWatchdog {
public:
    explicit ProcessorWatchdog(double seconds);
    ~ProcessorWatchdog();
    ProcessorWatchdog(const ProcessorWatchdog &) = delete;
    ProcessorWatchdog &operator=(const ProcessorWatchdog &) = delete;

    void arm(unsigned seed, int run);
    void disarm();

private:
    double m_seconds;
    timer_t m_timer{};
    bool m_created = false;
};

} // namespace repquib::testing
