#include "platform/report/text_fit.h"

#include "platform/report/line_metrics.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace repquib::report {

namespace {

// How far lines may run past a box's height before one counts as not fitting (device units).
constexpr double HeightTolerance = 0.5;

// Where a line may end, from the best place to the last resort.
enum class Break { ListItem, Blank, WordMark, Anywhere };

// A place a line may end: what comes before `end` stays on the line, the next line begins
// at `next` (after the blanks the line ends on).
struct BreakAt {
    qsizetype end;
    qsizetype next;
    Break kind;
};

// A no-break space holds the words it joins on one line ("8 DE 10").
bool isBlank(QChar c)
{
    return c.isSpace() && c != QChar::Nbsp;
}

// The marks a word too wide for its line breaks after before anywhere else: the pieces of a
// code ("QB10-TENI-2026-10370", "SAND-106/VERNIZ") and of an address.
bool isWordMark(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('@') || c == QLatin1Char('.');
}

// The places a paragraph may break, in the order they come. A figure never breaks inside.
std::vector<BreakAt> breaksOf(const QString &paragraph, bool breakWords)
{
    std::vector<BreakAt> breaks;
    const qsizetype n = paragraph.size();
    qsizetype i = 0;
    while (i < n && isBlank(paragraph.at(i)))
        ++i; // leading blanks belong to the first line
    qsizetype wordEnd = 0;   // where the word that holds i ends
    bool wordBreaks = false; // whether that word may break inside
    while (i < n) {
        if (isBlank(paragraph.at(i))) {
            qsizetype j = i;
            while (j < n && isBlank(paragraph.at(j)))
                ++j;
            if (j < n) {
                // Blanks after a "/" that stands alone between blanks end a list item.
                const bool listItem = i >= 2 && paragraph.at(i - 1) == QLatin1Char('/') && isBlank(paragraph.at(i - 2));
                breaks.push_back({i, j, listItem ? Break::ListItem : Break::Blank});
            }
            i = j;
            continue;
        }
        if (i >= wordEnd) {
            wordEnd = i;
            while (wordEnd < n && !isBlank(paragraph.at(wordEnd)))
                ++wordEnd;
            wordBreaks = breakWords && !isFigure(QStringView(paragraph).mid(i, wordEnd - i));
        }
        if (wordBreaks && i + 1 < wordEnd) {
            const QChar c = paragraph.at(i);
            const bool mark = isWordMark(c) && i > 0 && !isBlank(paragraph.at(i - 1));
            breaks.push_back({i + 1, i + 1, mark ? Break::WordMark : Break::Anywhere});
        }
        ++i;
    }
    return breaks;
}

QString withoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

QStringList wrappedParagraph(const QFontMetricsF &metrics, const QString &paragraph, double width, bool breakWords)
{
    const std::vector<BreakAt> breaks = breaksOf(paragraph, breakWords);
    QStringList lines;
    qsizetype start = 0;
    std::size_t first = 0; // the first break past the line's start
    for (;;) {
        const QString rest = withoutTrailingBlanks(paragraph.mid(start));
        if (first >= breaks.size() || metrics.horizontalAdvance(rest) <= width) {
            lines << rest;
            return lines;
        }
        // The furthest place that fits, of the best kind that has one.
        std::optional<std::size_t> chosen;
        const Break worst = breakWords ? Break::Anywhere : Break::Blank;
        for (int kind = 0; kind <= static_cast<int>(worst) && !chosen; ++kind) {
            for (std::size_t b = breaks.size(); b-- > first;) {
                if (static_cast<int>(breaks[b].kind) > kind)
                    continue;
                if (metrics.horizontalAdvance(paragraph.mid(start, breaks[b].end - start)) <= width) {
                    chosen = b;
                    break;
                }
            }
        }
        // A word wider than the line that may not break runs over its end, alone.
        if (!chosen) {
            for (std::size_t b = first; b < breaks.size() && !chosen; ++b) {
                if (breaks[b].kind <= Break::Blank)
                    chosen = b;
            }
            if (!chosen) {
                lines << rest;
                return lines;
            }
        }
        const BreakAt &at = breaks[*chosen];
        lines << withoutTrailingBlanks(paragraph.mid(start, at.end - start));
        start = at.next;
        first = *chosen + 1;
    }
}

// The widest of the items of a list ("(51) 3212-3456 / (51) 3212-3457"); 0 for a text
// that lists nothing.
double widestListItem(const QFontMetricsF &metrics, const QString &text)
{
    static const QRegularExpression separator(QStringLiteral("\\s/\\s+"));
    if (!text.contains(QLatin1Char('/')) || !text.contains(separator))
        return 0;
    double widest = 0;
    for (const QString &paragraph : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")))) {
        const QStringList items = paragraph.split(separator);
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString item = items.at(i).trimmed() + (i + 1 < items.size() ? QStringLiteral(" /") : QString());
            widest = std::max(widest, metrics.horizontalAdvance(item));
        }
    }
    return widest;
}

// The widest of the text's words that are figures; 0 when it has none.
double widestFigure(const QFontMetricsF &metrics, const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    double widest = 0;
    for (const QString &word : text.split(blanks, Qt::SkipEmptyParts)) {
        if (isFigure(word))
            widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    return widest;
}

} // namespace

bool isFigure(QStringView text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.isLetter())
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

bool isFigureWord(QStringView text)
{
    return isFigure(text) && std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

double smallestScale(const QFont &font)
{
    const double size = font.pointSizeF();
    if (size <= SmallestPointSize)
        return 1;
    return std::max(SmallestTextScale, SmallestPointSize / size);
}

double fittedWidth(double boxWidth, double air)
{
    return boxWidth - std::min(air, boxWidth / 10);
}

double widestWord(const QFontMetricsF &metrics, const QString &text)
{
    double widest = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool blank = i == text.size() || isBlank(text.at(i));
        if (!blank && start < 0)
            start = i;
        else if (blank && start >= 0) {
            widest = std::max(widest, metrics.horizontalAdvance(text.mid(start, i - start)));
            start = -1;
        }
    }
    return widest;
}

QFont scaledFont(const QFont &font, double scale)
{
    QFont scaled(font);
    if (scale != 1)
        scaled.setPointSizeF(font.pointSizeF() * scale);
    return scaled;
}

double shrunkToFit(const QFont &font, double width, double smallest, QPaintDevice *device,
                   const std::function<double(const QFontMetricsF &)> &widthIn)
{
    double widest = widthIn(QFontMetricsF(font, device));
    if (widest <= width)
        return 1;
    double scale = std::max(smallest, width / widest * 0.999);
    // The device sets a font in whole pixels, so a text set smaller in proportion may still
    // be a hair too wide: smaller again, as far as the smallest size allows.
    for (int step = 0; step < 8; ++step) {
        widest = widthIn(QFontMetricsF(scaledFont(font, scale), device));
        if (widest <= width || scale <= smallest)
            break;
        scale = std::max(smallest, scale * width / widest * 0.999);
    }
    return scale;
}

double figureScale(const QFont &font, const QString &text, double width, QPaintDevice *device)
{
    return shrunkToFit(font, width, 0, device, [&text](const QFontMetricsF &metrics) { return widestFigure(metrics, text); });
}

QStringList wrappedLines(const QFont &font, const QString &text, double width, bool breakWords, QPaintDevice *device)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\n|\\r|\\x{2028}"));
    const QFontMetricsF metrics(font, device);
    const bool oneParagraph = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028);
    });
    if (oneParagraph)
        return wrappedParagraph(metrics, text, width, breakWords);
    QStringList lines;
    for (const QString &paragraph : text.split(lineBreak))
        lines << wrappedParagraph(metrics, paragraph, width, breakWords);
    return lines;
}

TextFit fitWrapped(const QFont &font, const QString &text, double width, double height, QPaintDevice *device)
{
    const double smallest = smallestScale(font);
    // A list whose items each fit the width at the smallest size keeps them whole: it is set
    // smaller rather than broken inside an item.
    const double smallestItem = widestListItem(QFontMetricsF(scaledFont(font, smallest), device), text);
    const bool wholeItems = smallestItem > 0 && smallestItem <= width;
    auto widestUnit = [&](const QFontMetricsF &metrics) {
        return wholeItems ? std::max(widestListItem(metrics, text), widestWord(metrics, text)) : widestWord(metrics, text);
    };
    // Whether at that size every word (or item) fits the width and every line the height.
    auto fits = [&](double scale) {
        const QFont scaled = scaledFont(font, scale);
        const QFontMetricsF metrics(scaled, device);
        if (widestUnit(metrics) > width)
            return false;
        return height <= 0
               || lineMetrics(scaled, device).height(wrappedLines(scaled, text, width, false, device).size()) <= height + HeightTolerance;
    };
    TextFit fit;
    if (fits(1))
        return fit;
    // A word too wide even at the smallest size breaks, at that size; a figure does not
    // break but sets the text smaller still, until it fits.
    fit.scale = std::min(smallest, figureScale(font, text, width, device));
    fit.breakWords = widestWord(QFontMetricsF(scaledFont(font, fit.scale), device), text) > width;
    if (fit.breakWords || fit.scale < smallest || smallest >= 1 || !fits(smallest))
        return fit;
    // The largest size, between the smallest and its own, at which it fits.
    double high = 1;
    for (int step = 0; step < 8; ++step) {
        const double middle = (fit.scale + high) / 2;
        (fits(middle) ? fit.scale : high) = middle;
    }
    return fit;
}

bool fitsOneLine(const QFont &font, const QString &text, double boxWidth, double air, QPaintDevice *device)
{
    auto widest = [&](const QFont &f) {
        const QFontMetricsF metrics(f, device);
        double w = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            w = std::max(w, metrics.horizontalAdvance(line));
        return w;
    };
    const double width = fittedWidth(boxWidth, air);
    return widest(font) <= width || widest(scaledFont(font, smallestScale(font))) <= width;
}

} // namespace repquib::report
