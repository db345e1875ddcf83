/*
 * Passes a text to showMessageBox() along with a replaceable handler, which one function-local
 * static holds for the whole program and which is empty until setPlainMessageHandler() fills it.
 */
#include "platform/plain_message.h"

#include "platform/message_box.h"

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
    showMessageBox(plainMessageHandler(), QMessageBox::Information, text);
}

} // namespace repquib
