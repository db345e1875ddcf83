#pragma once

#include <QSize>

namespace repquib {

// The design size the order window scales from, by the screen: narrower than 1200
// pixels 1200 x 400, wider 1300 x 600, from 1600 pixels 1400 x 600; a screen exactly
// 1200 wide is its own design size.
QSize orderWindowReferenceScreen(QSize screen);

} // namespace repquib
