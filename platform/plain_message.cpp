#include "platform/plain_message.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace repquib {

namespace {

std::function<void(const QString &)> &plainMessageHandler()
{
    static std::function<void(const QString &)> current;
    return current;
}

} // namespace

void setPlainMessageHandler(std::function<void(const QString &)> replacement)
{
    plainMessageHandler() = std::move(replacement);
}

void showPlainMessage(const QString &text)
{
    if (plainMessageHandler()) {
        plainMessageHandler()(text);
        return;
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    QMessageBox::information(nullptr, QGuiApplication::applicationDisplayName(), text);
}

} // namespace repquib
