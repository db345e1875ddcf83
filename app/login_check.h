#pragma once

#include <QString>

namespace repquib {

class TDMTab;

// The password check of the login window, run at every change of the typed text
// against the user on the current row of TUsuSen. On a match it leaves QUsuSen on
// that user's row and returns true; a clear-text password found in an older
// database is replaced by its hash the first time it is typed right.
bool checkLoginPassword(TDMTab &dm, const QString &typed);

} // namespace repquib
