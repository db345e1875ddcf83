#pragma once

#include <QtGlobal>

class QFont;
class QPaintDevice;

namespace repquib::report {

// How the lines of a text stand in a font on a device, in the device's units: the room
// above the baseline, which holds the accents of capitals ("TÊNIS", "ÁGUA") also in a font
// whose own ascent leaves them out (Tahoma's), the room below it, and how far one baseline
// lies under the one before, so that an accent neither sticks out of the top of its box nor
// touches the line above.
struct LineMetrics {
    double ascent = 0;
    double descent = 0;
    double lineSpacing = 0;

    // The height of that many lines one under the other.
    double height(qsizetype lines) const;
};

LineMetrics lineMetrics(const QFont &font, QPaintDevice *device);

} // namespace repquib::report
