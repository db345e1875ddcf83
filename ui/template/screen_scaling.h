#pragma once

#include <QSize>

class QWidget;

namespace repquib {

// The reference screen a window's layout is designed for, by the screen's width.
// Screen template: 1200 x 600; wider than 1200: 1300 x 600; 1600 or wider: 1600 x 800.
QSize templateReferenceScreen(int screenWidth);

// Main window: the screen's own size; wider than 1200: 1100 x 600; 1600 or wider:
// 1400 x 800. So a screen up to 1200 wide is never scaled.
QSize mainWindowReferenceScreen(QSize screen);

// Whether a window designed for reference has to be scaled on a screen this wide.
bool needsScaling(int screenWidth, QSize reference);

// The window's size on the screen: height first, then width, each as screen x design
// / reference in integers with truncating division. Unchanged when no scaling is due.
QSize scaledWindowSize(QSize designSize, QSize screen, QSize reference);

// Scales the positions, sizes and font sizes of every child widget (at any depth) by
// screenWidth : referenceWidth, and the root's own font; the root's geometry too when
// it is not a window (a window's size comes from scaledWindowSize). Child windows
// are left alone. Nothing happens when the two widths are equal.
void scaleWidgetTree(QWidget *root, int screenWidth, int referenceWidth);

} // namespace repquib
