#pragma once

#include <QString>

#include <functional>

namespace repquib {

// The one place that knows how to open each window of the system by its number.
// A window opens modally and returns when it has closed.
using WindowOpener = std::function<void()>;

void registerWindow(int number, WindowOpener open);
bool windowAvailable(int number);
// Opens the window, or tells the user that the function is not available yet.
void openWindow(int number);

// The notice for a function whose window this version does not have.
QString notAvailableMessage();

} // namespace repquib
