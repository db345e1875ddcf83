#pragma once

#include <QString>

namespace repquib {

// The login name of the user running the program, as the system's user
// database knows it; the USER environment variable when it has no entry.
QString currentUserName();

} // namespace repquib
