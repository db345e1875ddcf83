#include "platform/report/line_metrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>

#include <algorithm>

namespace repquib::report {

namespace {

// The capitals of Portuguese and its neighbours with a mark above them.
const QString &accentedCapitals()
{
    static const QString capitals = QStringLiteral("ÀÁÂÃÄÅÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÝ");
    return capitals;
}

// A font as set on a kind of device at a resolution.
struct MeasuredFont {
    QString font;
    int strategy;
    int hinting;
    int deviceType;
    int dpiX;
    int dpiY;
    bool operator==(const MeasuredFont &) const = default;
};

size_t qHash(const MeasuredFont &m, size_t seed = 0)
{
    return qHashMulti(seed, m.font, m.strategy, m.hinting, m.deviceType, m.dpiX, m.dpiY);
}

} // namespace

double LineMetrics::height(qsizetype lines) const
{
    if (lines <= 0)
        return 0;
    return static_cast<double>(lines - 1) * lineSpacing + ascent + descent;
}

LineMetrics lineMetrics(const QFont &font, QPaintDevice *device)
{
    // Texts are set in a handful of fonts and sizes, over and over: each is measured once
    // per kind of device and resolution (the capitals' outlines are the costly part).
    static QHash<MeasuredFont, LineMetrics> measured;
    const MeasuredFont key{font.key(), static_cast<int>(font.styleStrategy()), static_cast<int>(font.hintingPreference()),
                           device ? device->devType() : 0, device ? device->logicalDpiX() : 0,
                           device ? device->logicalDpiY() : 0};
    if (const auto known = measured.constFind(key); known != measured.constEnd())
        return *known;
    const QFontMetricsF own(font, device);
    LineMetrics out;
    out.ascent = std::max(own.ascent(), -own.tightBoundingRect(accentedCapitals()).top());
    out.descent = own.descent();
    out.lineSpacing = std::max(own.lineSpacing(), out.ascent + out.descent);
    if (measured.size() >= 1000)
        measured.clear();
    measured.insert(key, out);
    return out;
}

} // namespace repquib::report
