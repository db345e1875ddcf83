/*
 * Carries termination signals from a signal handler into the Qt event loop through a pipe. The
 * handler sets a flag and writes one byte; the notifier on the reading end then wakes the loop,
 * and readPending() emits requested() for each byte. The pipe, flag and previous handlers are
 * globals because a signal handler receives no object.
 */
#include "platform/termination_requests.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace repquib {

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
// Set by the handler, read by any thread (work off the window thread asks it between its steps).
std::atomic<bool> g_pending = false;
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
struct sigaction g_previous[kSignals.size()];

extern "C" void writeSignalNumber(int signalNumber)
{
    // The interrupted code may be about to read errno, which write() can change. If the pipe is
    // full the byte is lost, but the flag stays set.
    const int savedErrno = errno;
    g_pending = true;
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationRequests::TerminationRequests(QObject *parent) : QObject(parent)
{
    if (g_pipe[0] >= 0)
        throw std::logic_error("only one TerminationRequests may exist at a time");
    // Non-blocking on both ends: the handler never waits on a full pipe, and readPending() stops
    // once it is empty.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("no pipe for the termination signals");
    g_pending = false;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationRequests::readPending);

    struct sigaction action {};
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
}

TerminationRequests::~TerminationRequests()
{
    // The handlers go back before the pipe closes, so none writes to a closed descriptor.
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

bool TerminationRequests::pending()
{
    return g_pending;
}

void TerminationRequests::readPending()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        Q_EMIT requested(byte);
}

} // namespace repquib
