#include "platform/report/line_metrics.h"

#include <QFontMetricsF>

#include <algorithm>

namespace repquib::report {

namespace {

// The capitals of Portuguese and its neighbours with a mark above them.
const QString &accentedCapitals()
{
    static const QString capitals = QStringLiteral("ÀÁÂÃÄÅÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÝ");
    return capitals;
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
    const QFontMetricsF own(font, device);
    LineMetrics out;
    out.ascent = std::max(own.ascent(), -own.tightBoundingRect(accentedCapitals()).top());
    out.descent = own.descent();
    out.lineSpacing = std::max(own.lineSpacing(), out.ascent + out.descent);
    return out;
}

} // namespace repquib::report
