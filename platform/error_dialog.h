#pragma once

#include <QString>

namespace repquib {

// The platform's error dialog (error icon, one OK button). Without a screen to show
// it on (headless runs) the text goes to the error output instead of waiting forever.
void showErrorDialog(const QString &text);

} // namespace repquib
