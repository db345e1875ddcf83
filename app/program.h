#pragma once

namespace repquib {

// The program body: one copy per computer, the main window and the data modules
// that live for the whole run, then the message loop. Returns the exit code.
int runProgram(int argc, char *argv[]);

} // namespace repquib
