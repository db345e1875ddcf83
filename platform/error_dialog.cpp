#include "platform/error_dialog.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace repquib {

namespace {

std::function<void(const QString &)> &handler()
{
    static std::function<void(const QString &)> current;
    return current;
}

} // namespace

void setErrorDialogHandler(std::function<void(const QString &)> replacement)
{
    handler() = std::move(replacement);
}

void showErrorDialog(const QString &text)
{
    if (handler()) {
        handler()(text);
        return;
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), text);
}

} // namespace repquib
