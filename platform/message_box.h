#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace repquib {

// Shows text through handler when a test set one; else in a message box of the given
// kind, or on standard error where there is no screen (the offscreen platform).
void showMessageBox(const std::function<void(const QString &)> &handler, QMessageBox::Icon icon, const QString &text);

} // namespace repquib
