#pragma once

#include <QString>

class QWidget;

namespace repquib {

// The open window of each window class, by its registered name ("RepForDet053",
// "RepFor001"): set while the window exists, empty once it is gone.
void setWindowReference(const QString &name, QWidget *window);
QWidget *windowReference(const QString &name);

} // namespace repquib
