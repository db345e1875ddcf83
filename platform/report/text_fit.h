#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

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

// Whether a text is figures: digits and their marks, no letters (a quantity, a price, a
// date, a phone number, two phone numbers). A figure never breaks inside a word: "1.249.999,88"
// broken after its first mark would read as two numbers.
bool isFigure(QStringView text);
// Whether a text is one figure, without blanks: it prints on one line, whatever its box.
bool isFigureWord(QStringView text);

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

// The share of the font's size, down to `smallest`, at which what `widthIn` measures in the
// font set at that share is no wider than `width` (device units): 1 when it fits as it is,
// `smallest` when it does not fit even then.
double shrunkToFit(const QFont &font, double width, double smallest, QPaintDevice *device,
                   const std::function<double(const QFontMetricsF &)> &widthIn);

// The share of the font's size at which the text's widest figure fits the width: 1 when it
// fits as it is, under the smallest size when it must.
double figureScale(const QFont &font, const QString &text, double width, QPaintDevice *device);

// The lines of a text wrapped in that width; the text's own line breaks are kept. A line
// ends, where it must, at the best place it can, in this order: after a " / " between the
// items of a list (two phone numbers, say), at blanks, and, with breakWords, after a "-", "/",
// "@" or "." inside a word (a product code, an address) and then anywhere in it, but never
// inside a figure. Widths in the device's units.
QStringList wrappedLines(const QFont &font, const QString &text, double width, bool breakWords, QPaintDevice *device);

// A text that wraps, in a box of that width and, when the box does not grow, that height
// (0 for a box that grows): set smaller, down to the smallest size, until its widest word
// (its widest list item, when each fits at the smallest size) fits the width and its lines
// fit the height; a word still too wide then breaks, and a figure still too wide sets the
// text smaller still.
TextFit fitWrapped(const QFont &font, const QString &text, double width, double height, QPaintDevice *device);

// Whether a text that does not wrap prints on one line in a box of that width, clear of
// the air (device units): as it is, or set smaller down to the smallest size.
bool fitsOneLine(const QFont &font, const QString &text, double boxWidth, double air, QPaintDevice *device);

} // namespace repquib::report
