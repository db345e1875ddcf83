#include "platform/error_dialog.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace repquib {

void showErrorDialog(const QString &text)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), text);
}

} // namespace repquib
