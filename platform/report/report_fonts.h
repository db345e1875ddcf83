#pragma once

#include <QFont>
#include <QString>

namespace repquib::report {

struct ReportFont;

// The Qt font of a layout font. The first call makes the layouts' Windows faces
// available where the system has metric-compatible copies of them.
QFont toQFont(const ReportFont &font);

// Height in millimetres of a text in a box of the given width, as printed.
double textHeight(const ReportFont &font, double widthMm, const QString &text, bool wordWrap);

// The resolution at which reports are measured and written, in dots per inch.
inline constexpr int ReportResolution = 1200;

} // namespace repquib::report
