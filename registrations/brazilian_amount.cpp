/*
 * Turns typed amounts into doubles and doubles into text; the money and reformat functions are
 * thin steps around parseBrazilianAmount and formatBrazilianAmount, so the reading rules sit in
 * one place.
 */
#include "registrations/brazilian_amount.h"

#include "platform/shown_number.h"

#include <QLocale>

#include <cmath>

namespace repquib {

std::optional<double> parseBrazilianAmount(const QString &text)
{
    QString bare = text.trimmed();
    // A full stop is not taken as a decimal sign: "1.5" is read as 15.
    bare.remove(QLatin1Char('.'));
    if (bare.isEmpty() || bare.count(QLatin1Char(',')) > 1)
        return std::nullopt;
    bare.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(bare, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseBrazilianMoney(const QString &text)
{
    QString bare = text.trimmed();
    if (bare.startsWith(QStringLiteral("R$")))
        bare.remove(0, 2);
    return parseBrazilianAmount(bare);
}

QString formatBrazilianAmount(double value)
{
    return shownNumber(value, 2);
}

QString reformatBrazilianAmount(const QString &text)
{
    return formatBrazilianAmount(parseBrazilianAmount(text).value_or(0.0));
}

} // namespace repquib
