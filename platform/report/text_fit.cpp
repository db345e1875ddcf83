#include "platform/report/text_fit.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>

namespace repquib::report {

namespace {

// How far lines may run past a box's height before one counts as not fitting (device units).
constexpr double HeightTolerance = 0.5;

// The text with its line breaks as the text layout takes them.
QString layoutText(QString text)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

} // namespace

double fittedWidth(double boxWidth, double air)
{
    return boxWidth - std::min(air, boxWidth / 10);
}

double widestWord(const QFontMetricsF &metrics, const QString &text)
{
    double widest = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool blank = i == text.size() || text.at(i).isSpace();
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

QStringList wrappedLines(const QFont &font, const QString &text, double width, bool breakWords, QPaintDevice *device)
{
    const QString laidOut = layoutText(text);
    QTextLayout layout(laidOut, font, device);
    QTextOption option;
    option.setWrapMode(breakWords ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString piece = laidOut.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar::LineSeparator))
            piece.chop(1);
        lines << piece;
    }
    layout.endLayout();
    return lines;
}

double linesHeight(const QFontMetricsF &metrics, const QStringList &lines)
{
    if (lines.isEmpty())
        return 0;
    return metrics.boundingRect(QRectF(0, 0, 1e9, 1e9), Qt::AlignLeft | Qt::AlignTop, lines.join(QLatin1Char('\n'))).height();
}

TextFit fitWrapped(const QFont &font, const QString &text, double width, double height, QPaintDevice *device)
{
    // Whether at that size every word fits the width and every line the height.
    auto fits = [&](double scale) {
        const QFont scaled = scaledFont(font, scale);
        const QFontMetricsF metrics(scaled, device);
        if (widestWord(metrics, text) > width)
            return false;
        return height <= 0 || linesHeight(metrics, wrappedLines(scaled, text, width, false, device)) <= height + HeightTolerance;
    };
    TextFit fit;
    if (fits(1))
        return fit;
    // A word too wide even at the smallest size breaks, at that size.
    fit.scale = SmallestTextScale;
    fit.breakWords = widestWord(QFontMetricsF(scaledFont(font, SmallestTextScale), device), text) > width;
    if (fit.breakWords || !fits(SmallestTextScale))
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
    return widest(font) <= boxWidth || widest(scaledFont(font, SmallestTextScale)) <= fittedWidth(boxWidth, air);
}

} // namespace repquib::report
