#include "platform/report/display_format.h"

#include "platform/shown_number.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace repquib::report {

namespace {

QString groupThousands(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits.at(i);
    }
    return out;
}

QString decimalPartOf(const QString &mask)
{
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    return point < 0 ? QString() : mask.mid(point + 1);
}

int decimalsOf(const QString &decimalPart)
{
    return static_cast<int>(decimalPart.count(QLatin1Char('0')) + decimalPart.count(QLatin1Char('#')));
}

} // namespace

double printedNumber(double value, const QString &mask)
{
    return mask.isEmpty() ? value : roundShown(value, decimalsOf(decimalPartOf(mask)));
}

QString formatNumber(double value, const QString &mask)
{
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? mask : mask.left(point);
    const QString decimalPart = decimalPartOf(mask);
    const int decimals = decimalsOf(decimalPart);
    const int requiredDecimals = static_cast<int>(decimalPart.count(QLatin1Char('0')));
    const int requiredIntegers = static_cast<int>(integerPart.count(QLatin1Char('0')));
    const bool grouping = integerPart.contains(QLatin1Char(','));

    // The rounding rule the screens show numbers by.
    const double rounded = std::abs(roundShown(value, decimals));
    const bool negative = value < 0 && rounded != 0.0;

    QString fixed = QString::number(rounded, 'f', decimals);
    QString whole = fixed;
    QString fraction;
    if (decimals > 0) {
        whole = fixed.section(QLatin1Char('.'), 0, 0);
        fraction = fixed.section(QLatin1Char('.'), 1, 1);
        while (fraction.size() > requiredDecimals && fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
    }
    if (whole == QLatin1String("0") && requiredIntegers == 0)
        whole.clear();
    while (whole.size() < requiredIntegers)
        whole.prepend(QLatin1Char('0'));
    if (grouping)
        whole = groupThousands(whole);

    QString out = whole;
    if (!fraction.isEmpty())
        out += QLatin1Char(',') + fraction;
    if (negative && !out.isEmpty())
        out.prepend(QLatin1Char('-'));
    return out;
}

bool numberOf(const QVariant &value, double *out)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        *out = value.toDouble();
        return true;
    case QMetaType::QString: {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok)
            *out = number;
        return ok;
    }
    default:
        return false;
    }
}

QString displayText(const QVariant &value, const QString &mask)
{
    if (value.isNull())
        return QString();
    double number = 0;
    if (!mask.isEmpty() && numberOf(value, &number))
        return formatNumber(number, mask);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        QString text = QString::number(v, 'g', 15);
        if (text.contains(QLatin1Char('e')))
            text = QString::number(v, 'f', 4);
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        if (!date.isValid())
            return QString();
        return QStringLiteral("%1/%2/%3")
            .arg(date.day(), 2, 10, QLatin1Char('0'))
            .arg(date.month(), 2, 10, QLatin1Char('0'))
            .arg(date.year(), 4, 10, QLatin1Char('0'));
    }
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        if (moment.time() == QTime(0, 0))
            return moment.date().toString(QStringLiteral("dd/MM/yyyy"));
        return moment.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

} // namespace repquib::report
