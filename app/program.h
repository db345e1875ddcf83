#pragma once

class QObject;

namespace repquib {

// The program body: one copy per computer, the main window and the data modules
// that live for the whole run, then the message loop. Returns the exit code.
int runProgram(int argc, char *argv[]);

// The windows of a run as the program opens them: every window registered, the main window
// (which makes the shared data module on its creation and starts the system up on its first
// activation) and the modules of the server link, owned by `owner`; the main window is shown
// maximised and active. The caller runs the message loop.
void openProgramWindows(QObject *owner);

} // namespace repquib
