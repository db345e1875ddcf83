#include "platform/shown_number.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace repquib {

double roundShown(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // 10 to the power of the decimals, as std::pow gives it, worked out once.
    static const auto kScales = [] {
        std::array<double, 19> scales{};
        for (int at = 0; at < static_cast<int>(scales.size()); ++at)
            scales[static_cast<std::size_t>(at)] = std::pow(10.0, at);
        return scales;
    }();
    const double scale = decimals >= 0 && decimals < static_cast<int>(kScales.size())
        ? kScales[static_cast<std::size_t>(decimals)]
        : std::pow(10.0, decimals);
    const double scaled = std::abs(value) * scale;
    // A half that binary floating point cannot hold exactly (628,425 is held as
    // 628,42499...) still counts as a half.
    const double tolerance = 1e-7 + scaled * 1e-15;
    const double rounded = std::floor(scaled + 0.5 + tolerance) / scale;
    return (value < 0 ? -rounded : rounded) + 0.0; // no negative zero
}

QString shownNumber(double value, int decimals, bool grouped)
{
    QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    if (!grouped)
        brazil.setNumberOptions(QLocale::OmitGroupSeparator);
    return brazil.toString(roundShown(value, decimals), 'f', decimals);
}

QString shownQuantity(double value)
{
    QString text = shownNumber(value, 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

QString shownStockBalance(double value)
{
    QString text = shownNumber(value, 4);
    for (int extra = 0; extra < 2 && text.endsWith(QLatin1Char('0')); ++extra)
        text.chop(1);
    return text;
}

} // namespace repquib
