#pragma once

#include <functional>

namespace repquib {

// For a long step on the window thread (a server's answer awaited, a file copied): the windows
// repaint and the timers run, while what the user types and clicks waits for the step to end;
// then it is handled, in the order it came.
void repaintKeepingInput();

// For a step too long to stop in for repaintKeepingInput() (the engine's backup of a database): runs
// `work` on a thread of its own and returns when it has ended, its exception thrown again here.
// Meanwhile the window thread runs its event loop as repaintKeepingInput() does, without the
// user's input. A request to end the program, which ends the event loops, does not cut the work
// short: it is waited for (the work asks itself whether to stop). The work must touch no widget
// and no connection of the window thread.
void runOffTheWindowThread(const std::function<void()> &work);

} // namespace repquib
