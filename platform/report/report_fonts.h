#pragma once

#include "platform/report/text_fit.h"

#include <QFont>
#include <QString>

namespace repquib::report {

struct ReportFont;

// The Qt font of a layout font. The first call makes the layouts' Windows faces
// available where the system has metric-compatible copies of them.
QFont toQFont(const ReportFont &font);

// How a text that grows prints in a box of the given width: its height in millimetres and,
// for a text that does not wrap, whether it is too wide for one line even set smaller, so
// that it wraps instead, and how it is set then. A text that wraps is set smaller until its
// widest word fits. One figure never wraps: it prints on its line, set smaller as it must.
struct GrownText {
    double height = 0;
    bool wraps = false;
    TextFit fit;
};
GrownText grownText(const ReportFont &font, double widthMm, const QString &text, bool wordWrap);

// The resolution at which reports are measured and written, in dots per inch.
inline constexpr int ReportResolution = 1200;

} // namespace repquib::report
