#pragma once

namespace repquib {

// Prepares the in-process database engine before the first connection: a lock
// folder this user can write to when none is configured.
void prepareFirebirdEnvironment();

} // namespace repquib
