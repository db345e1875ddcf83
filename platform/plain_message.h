#pragma once

#include <QString>

#include <functional>

namespace repquib {

// The platform's plain message box: the text and one OK button, waiting for the user.
void showPlainMessage(const QString &text);

// Replaces the box (headless runs and tests); an empty handler restores it.
void setPlainMessageHandler(std::function<void(const QString &text)> handler);

} // namespace repquib
