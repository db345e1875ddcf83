#pragma once

#include <QColor>
#include <QPixmap>

namespace repquib {

// A left arrow in a circle on a transparent square, the picture of the windows'
// back and close images.
QPixmap backArrowPixmap(int side, const QColor &colour = Qt::white);

} // namespace repquib
