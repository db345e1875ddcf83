#pragma once

#include <QString>

#include <functional>

namespace repquib {

// The platform's error dialog (error icon, one OK button). Without a screen to show
// it on (headless runs) the text goes to the error output instead of waiting forever.
void showErrorDialog(const QString &text);

// Replaces the dialog (tests see the errors shown); an empty handler restores it.
void setErrorDialogHandler(std::function<void(const QString &text)> handler);

} // namespace repquib
