#pragma once

#include <QFont>
#include <QString>

namespace repquib {

// A font of the house look ("Segoe UI Light", "Segoe UI Semibold"…) at a pixel size.
// Where that family is not installed, the application's font at that size stands in.
QFont houseFont(const QString &family, int pixelSize);

} // namespace repquib
