/*
 * Aborts the test process when an input uses too much processor time, printing its seed and run
 * first. arm() stores these and starts a one-shot timer on the process's CPU clock, disarm() stops
 * it, and an expiry calls expired(). The time of all threads counts, but time spent waiting does
 * not.
 */
#include "tests/fuzz/processor_watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace repquib::testing {

namespace {

// Atomic because expired() runs on another thread, as SIGEV_THREAD asks.
std::atomic<unsigned> armedSeed{0};
std::atomic<int> armedRun{0};
std::atomic<double> armedSeconds{0};

void expired(sigval)
{
    std::fprintf(stderr, "seed %u run %d: the input took more than %g s of processor time\n", armedSeed.load(),
                 armedRun.load(), armedSeconds.load());
    std::abort();
}

itimerspec after(double seconds)
{
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(seconds);
    // For 2.5 seconds this is 500000000, the fraction in nanoseconds.
    when.it_value.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    return when;
}

} // namespace

double processProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

ProcessorWatchdog::ProcessorWatchdog(double seconds) : m_seconds(seconds)
{
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD;
    event.sigev_notify_function = expired;
    m_created = timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &m_timer) == 0;
    EXPECT_TRUE(m_created) << "no timer of the process's processor time";
}

ProcessorWatchdog::~ProcessorWatchdog()
{
    if (m_created)
        timer_delete(m_timer);
}

void ProcessorWatchdog::arm(unsigned seed, int run)
{
    // Set before the timer starts, so that an expiry reports this input.
    armedSeed = seed;
    armedRun = run;
    armedSeconds = m_seconds;
    const itimerspec when = after(m_seconds);
    if (m_created)
        timer_settime(m_timer, 0, &when, nullptr);
}

void ProcessorWatchdog::disarm()
{
    // A zero time stops the timer.
    const itimerspec never{};
    if (m_created)
        timer_settime(m_timer, 0, &never, nullptr);
}

} // namespace repquib::testing
