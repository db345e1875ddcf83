#include "platform/report/report_fonts.h"

#include "platform/report/line_metrics.h"
#include "platform/report/report_definition.h"
#include "platform/report/text_fit.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QImage>

#include <cmath>
#include <map>

namespace repquib::report {

namespace {

// Faces that the layouts name and that fontconfig does not list by themselves.
void registerFaces()
{
    static const bool done = [] {
        const QStringList files{QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
                                QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")};
        for (const QString &file : files) {
            if (QFile::exists(file))
                QFontDatabase::addApplicationFont(file);
        }
        return true;
    }();
    (void)done;
}

QImage &measuringDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(ReportResolution / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

QFont toQFont(const ReportFont &font)
{
    registerFaces();
    QFont f(font.family);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Latin text is set glyph by glyph: shaping would join "fi" and "fl" into ligature
    // glyphs, and text copied from a PDF would then hold "ﬁ" where the data has "fi".
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

namespace {

// A text measured in one font at one width.
struct Measured {
    QString family;
    double size;
    bool bold;
    bool italic;
    double width;
    bool wrap;
    QString text;
    bool operator==(const Measured &) const = default;
};

size_t qHash(const Measured &m, size_t seed = 0)
{
    return qHashMulti(seed, m.family, m.size, m.bold, m.italic, m.width, m.wrap, m.text);
}

} // namespace

GrownText grownText(const ReportFont &font, double widthMm, const QString &text, bool wordWrap)
{
    // Reports print the same names over and over: each is measured once per font and width.
    static QHash<Measured, GrownText> measured;
    Measured key{font.family, font.size, font.bold, font.italic, widthMm, wordWrap, text};
    if (const auto known = measured.constFind(key); known != measured.constEnd())
        return *known;
    static std::map<QString, QFont> fonts;
    const QString fontKey = QStringLiteral("%1|%2|%3%4").arg(font.family).arg(font.size).arg(font.bold).arg(font.italic);
    auto found = fonts.find(fontKey);
    if (found == fonts.end())
        found = fonts.emplace(fontKey, toQFont(font)).first;
    QPaintDevice *device = &measuringDevice();
    const double dotsPerMm = ReportResolution / 25.4;
    const double width = widthMm * dotsPerMm;

    GrownText out;
    QFont used = found->second;
    QStringList lines;
    if (!wordWrap && (isFigureWord(text) || fitsOneLine(used, text, width, FittedTextAir * dotsPerMm, device))) {
        lines = text.split(QLatin1Char('\n'));
    } else {
        // A text that does not wrap breaks at its own size, a text of figures only at its
        // blanks; a figure wider than the line sets it smaller.
        const TextFit fit = wordWrap ? fitWrapped(used, text, width, 0, device)
                                     : TextFit{figureScale(used, text, width, device), !isFigure(text)};
        out.wraps = !wordWrap;
        out.fit = fit;
        used = scaledFont(used, fit.scale);
        lines = wrappedLines(used, text, width, fit.breakWords, device);
    }
    out.height = lineMetrics(used, device).height(lines.size()) / dotsPerMm;
    if (measured.size() >= 50000)
        measured.clear();
    return measured[std::move(key)] = out;
}

} // namespace repquib::report
