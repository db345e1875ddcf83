/*
 * Shows error texts through the shared message box, or through a replacement handler kept for the
 * whole process.
 */
#include "platform/error_dialog.h"

#include "platform/message_box.h"

namespace repquib {

namespace {

std::function<void(const QString &)> &errorHandler()
{
    // Built on first use, so a handler can be set even while other statics are being initialised.
    static std::function<void(const QString &)> current;
    return current;
}

} // namespace

void setErrorDialogHandler(std::function<void(const QString &)> replacement)
{
    errorHandler() = std::move(replacement);
}

void showErrorDialog(const QString &text)
{
    showMessageBox(errorHandler(), QMessageBox::Critical, text);
}

} // namespace repquib
