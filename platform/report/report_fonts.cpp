#include "platform/report/report_fonts.h"

#include "platform/report/report_definition.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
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

const QImage &measuringDevice()
{
    static const QImage device = [] {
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
    return f;
}

double textHeight(const ReportFont &font, double widthMm, const QString &text, bool wordWrap)
{
    static std::map<QString, QFontMetricsF> metrics;
    const QString key = QStringLiteral("%1|%2|%3%4").arg(font.family).arg(font.size).arg(font.bold).arg(font.italic);
    auto found = metrics.find(key);
    if (found == metrics.end())
        found = metrics.emplace(key, QFontMetricsF(toQFont(font), &measuringDevice())).first;
    const double dotsPerMm = ReportResolution / 25.4;
    const int flags = wordWrap ? Qt::TextWordWrap : 0;
    const QRectF box = found->second.boundingRect(QRectF(0, 0, widthMm * dotsPerMm, 1e7), flags, text);
    return box.height() / dotsPerMm;
}

} // namespace repquib::report
