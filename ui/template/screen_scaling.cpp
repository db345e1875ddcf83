/*
 * Adapts a widget layout drawn for a reference screen to the real one. A reference size is picked
 * from the screen, the window size is derived from both, and the widget tree is then walked
 * recursively, scaling geometry and fonts by the ratio of the two widths. The scaling multiplies
 * current values, so a second run on the same tree would scale it twice.
 */
#include "ui/template/screen_scaling.h"

#include <QFont>
#include <QWidget>

#include <algorithm>

namespace repquib {

namespace {

// value x numerator / denominator, rounded half away from zero.
int mulDiv(int value, int numerator, int denominator)
{
    // The product is 64-bit so it cannot overflow int. Division truncates toward zero, so half is
    // added to the magnitude: 5 x 1 / 2 gives 3 and -5 x 1 / 2 gives -3.
    const qint64 product = qint64(value) * numerator;
    const qint64 half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

// The edges are scaled rather than the width and height, so that neighbouring
// widgets stay neighbours.
QRect scaledRect(const QRect &r, int m, int d)
{
    // At 3:2, x 3 with width 3 gives edges 5 and 9, so a neighbour starting at 6 also lands on 9;
    // scaling the width alone would give 5 and overlap it by one pixel.
    const int left = mulDiv(r.x(), m, d);
    const int top = mulDiv(r.y(), m, d);
    const int right = mulDiv(r.x() + r.width(), m, d);
    const int bottom = mulDiv(r.y() + r.height(), m, d);
    return QRect(left, top, right - left, bottom - top);
}

QSize scaledLimit(QSize size, int m, int d)
{
    // QWIDGETSIZE_MAX means no limit and must stay as it is, or shrinking would turn it into a
    // real maximum.
    const auto scale = [m, d](int v) { return v >= QWIDGETSIZE_MAX ? v : mulDiv(v, m, d); };
    return QSize(scale(size.width()), scale(size.height()));
}

void scaleFont(QWidget *widget, bool always, int m, int d)
{
    // A widget whose size comes from its parent follows the parent's new size.
    const QFont current = widget->font();
    const bool ownSize = widget->testAttribute(Qt::WA_SetFont)
        && (current.resolveMask() & QFont::SizeResolved);
    if (!always && !ownSize)
        return;
    QFont font = current;
    // A font holds its size either in pixels or in points, and the unused one reads -1.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, mulDiv(font.pixelSize(), m, d)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * m / d);
    widget->setFont(font);
}

void scaleGeometry(QWidget *widget, int m, int d)
{
    const QSize minimum = scaledLimit(widget->minimumSize(), m, d);
    const QSize maximum = scaledLimit(widget->maximumSize(), m, d);
    // Growing raises the maximum first, shrinking lowers the minimum first, so the
    // limits never cross on the way.
    if (m > d) {
        widget->setMaximumSize(maximum);
        widget->setMinimumSize(minimum);
    } else {
        widget->setMinimumSize(minimum);
        widget->setMaximumSize(maximum);
    }
    // Comes after the limits because setGeometry clamps to the minimum and maximum in force.
    widget->setGeometry(scaledRect(widget->geometry(), m, d));
}

void scaleChildren(QWidget *parent, int m, int d)
{
    for (QObject *object : parent->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow())
            continue;
        scaleGeometry(child, m, d);
        scaleFont(child, false, m, d);
        scaleChildren(child, m, d);
    }
}

} // namespace

QSize templateReferenceScreen(int screenWidth)
{
    QSize reference(1200, 600);
    // The later test overrides the earlier one: 1366 ends at 1300 x 600, 1920 at 1600 x 800.
    if (screenWidth > 1200)
        reference = QSize(1300, 600);
    if (screenWidth >= 1600)
        reference = QSize(1600, 800);
    return reference;
}

QSize mainWindowReferenceScreen(QSize screen)
{
    QSize reference = screen;
    if (screen.width() > 1200)
        reference = QSize(1100, 600);
    if (screen.width() >= 1600)
        reference = QSize(1400, 800);
    return reference;
}

bool needsScaling(int screenWidth, QSize reference)
{
    return screenWidth != reference.width();
}

QSize scaledWindowSize(QSize designSize, QSize screen, QSize reference)
{
    if (!needsScaling(screen.width(), reference))
        return designSize;
    // On a 1920 x 1080 screen with reference 1600 x 800, a 1300 x 600 design becomes 1560 x 810.
    // Multiplying before dividing keeps the precision.
    const int height = int(qint64(screen.height()) * designSize.height() / reference.height());
    const int width = int(qint64(screen.width()) * designSize.width() / reference.width());
    return QSize(width, height);
}

void scaleWidgetTree(QWidget *root, int screenWidth, int referenceWidth)
{
    if (!root || screenWidth == referenceWidth || referenceWidth <= 0)
        return;
    if (!root->isWindow())
        scaleGeometry(root, screenWidth, referenceWidth);
    // The root font is set even when inherited, since children without a size of their own take
    // theirs from it.
    scaleFont(root, true, screenWidth, referenceWidth);
    scaleChildren(root, screenWidth, referenceWidth);
}

} // namespace repquib
