#pragma once

namespace repquib {

// For a long step on the window thread (a server's answer awaited, a file copied): the windows
// repaint and the timers run, while what the user types and clicks waits for the step to end;
// then it is handled, in the order it came.
void repaintKeepingInput();

} // namespace repquib
