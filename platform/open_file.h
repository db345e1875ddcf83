#pragma once

#include <QString>

#include <functional>

namespace repquib {

// Opens a file with the program the desktop associates with its type, as a
// double click in the file manager would. False when nothing could open it.
bool openWithDesktop(const QString &path);

// Replaces the desktop (tests see the files opened); an empty handler restores it.
void setOpenWithDesktopHandler(std::function<bool(const QString &path)> handler);

} // namespace repquib
