#include "data/engine_signals.h"

#include "data/fb_native.h"

#include <ibase.h>

namespace repquib {

namespace {

// Asked before any shut-down of the engine: only one started by a signal is refused.
int refuseShutdownOnSignal(const int reason, const int, void *)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

QString leaveTerminationSignalsToTheProgram()
{
    ISC_STATUS_ARRAY status = {};
    if (fb_shutdown_callback(status, refuseShutdownOnSignal, fb_shut_confirmation, nullptr) != 0)
        return engineMessages(status);
    return {};
}

} // namespace repquib
