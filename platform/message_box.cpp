/*
 * Sends a text to the first outlet that applies: the handler, standard error or a modal box.
 */
#include "platform/message_box.h"

#include <QGuiApplication>

#include <cstdio>

namespace repquib {

void showMessageBox(const std::function<void(const QString &)> &handler, QMessageBox::Icon icon, const QString &text)
{
    if (handler) {
        handler(text);
        return;
    }
    // exec() would wait here for a click that nobody can give.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box.exec();
}

} // namespace repquib
