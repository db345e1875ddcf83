#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QFontMetricsF;
class QPaintDevice;

namespace repquib::report {

// How small a text is set, at the least, to fit its box: a share of its own size, and
// never under the smallest size a reader can take. A text already that small keeps its size.
inline constexpr double SmallestTextScale = 0.75;
inline constexpr double SmallestPointSize = 6;
// What a line that does not wrap keeps clear inside its box, in millimetres (a tenth of the
// box at most), apart from whatever the next box holds.
inline constexpr double FittedTextAir = 0.8;

// The smallest share of its size a text in that font is set at.
double smallestScale(const QFont &font);

// The width a line that does not wrap fits into, in a box of that width; `air` in the same units.
double fittedWidth(double boxWidth, double air);

// How a text that wraps is set in its box: its font scaled by `scale`, and whether a word
// too wide for the box even at the smallest size breaks where the line ends.
struct TextFit {
    double scale = 1;
    bool breakWords = false;
};

// The width of the text's widest word (the runs between blanks and line breaks).
double widestWord(const QFontMetricsF &metrics, const QString &text);

// The font at that share of its size.
QFont scaledFont(const QFont &font, double scale);

// The lines of a text wrapped in that width; the text's own line breaks are kept. A line
// ends, where it must, at the best place it can, in this order: after a " / " between the
// items of a list (two phone numbers, say), at blanks, and, with breakWords, after a "-", "/",
// "@" or "." inside a word (a product code, an address) and then anywhere in it. Widths in
// the device's units.
QStringList wrappedLines(const QFont &font, const QString &text, double width, bool breakWords, QPaintDevice *device);

// A text that wraps, in a box of that width and, when the box does not grow, that height
// (0 for a box that grows): set smaller, down to the smallest size, until its widest word
// (its widest list item, when each fits at the smallest size) fits the width and its lines
// fit the height; a word still too wide then breaks.
TextFit fitWrapped(const QFont &font, const QString &text, double width, double height, QPaintDevice *device);

// Whether a text that does not wrap prints on one line in a box of that width, clear of
// the air (device units): as it is, or set smaller down to the smallest size.
bool fitsOneLine(const QFont &font, const QString &text, double boxWidth, double air, QPaintDevice *device);

} // namespace repquib::report
