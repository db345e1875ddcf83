#pragma once

#include <QString>

namespace repquib {

// The in-process database engine shuts every attachment down when the process receives
// SIGINT or SIGTERM, whatever handler the program has: a statement cut there (the build of
// an index at start-up) can leave a database file damaged. After this call the engine
// declines such shut-downs and leaves the request to the program, which ends its work at a
// safe point. Call it once, before the first database is opened, in a program that handles
// these signals itself (a program without a handler would no longer end on them). Returns
// why it could not (empty when done).
[[nodiscard]] QString leaveTerminationSignalsToTheProgram();

} // namespace repquib
