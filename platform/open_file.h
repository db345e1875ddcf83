#pragma once

#include <QString>

namespace repquib {

// Opens a file with the program the desktop associates with its type, as a
// double click in the file manager would. False when nothing could open it.
bool openWithDesktop(const QString &path);

} // namespace repquib
