#include "platform/error_dialog.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace repquib {

namespace {

std::function<void(const QString &)> &errorHandler()
{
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
    if (errorHandler()) {
        errorHandler()(text);
        return;
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), text);
}

} // namespace repquib
