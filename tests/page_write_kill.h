#pragma once

namespace repquib::testing {

// Kills this process (SIGKILL) at the given page write from now on, counting from 1: the database
// engine writes every page of a database file with pwrite64, which the test program that links
// page_write_kill.cpp (and exports pwrite64) takes over. A crash at a chosen point of the engine's
// own work, as a power cut would make it; 0 stops counting.
void killAtPageWrite(int write);

} // namespace repquib::testing
