#pragma once

class QRegion;
class QRect;
class QWidget;

namespace repquib {

// The rounded-rectangle shape over rect, with corner ellipses of 20 x 20 pixels.
QRegion roundedRegion(const QRect &rect);

// Gives a panel, a text box or a window rounded corners, taken at its current size
// (a later call replaces the shape). A multi-line text box also gets its text inset
// by 5 pixels on every side, once however often this runs. A window is left unshaped
// where the platform cannot shape windows (headless runs).
void ArredondaPainel(QWidget *control);

// Rounds a panel now and again whenever its size changes (a work panel laid out after
// the window's first activation).
void keepRounded(QWidget *control);

} // namespace repquib
