#include "platform/shown_number.h"

#include <QLocale>

#include <cmath>

namespace repquib {

double roundShown(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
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
