/*
 * Turns field values into the text a report prints. displayText() sends a value that reads as a
 * number to formatNumber() when there is a mask, and otherwise formats it by its type.
 * formatNumber() and printedNumber() both take their decimals from numberMaskOf() and round with
 * roundShown(), so they settle on the same figure. The masks already read are kept in a static
 * table without a lock, so calls must not overlap across threads.
 */
#include "platform/report/display_format.h"

#include "platform/shown_number.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace repquib::report {

namespace {

// What a mask asks of a number: its decimals, how many of them and of its whole digits
// always print, and whether the thousands are marked.
struct NumberMask {
    int decimals = 0;
    int requiredDecimals = 0;
    int requiredIntegers = 0;
    bool grouping = false;
};

// Counts the mask's symbols on each side of the first point: "#,###,##0.00" gives two decimals,
// both required, one required whole digit and grouping, while "0.0##" gives up to three decimals
// of which one always prints.
NumberMask numberMaskOf(const QString &mask)
{
    // A layout prints many numbers through a few masks: each is read once.
    static QHash<QString, NumberMask> known;
    if (const auto found = known.constFind(mask); found != known.constEnd())
        return *found;
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const QStringView integerPart = point < 0 ? QStringView(mask) : QStringView(mask).left(point);
    const QStringView decimalPart = point < 0 ? QStringView() : QStringView(mask).mid(point + 1);
    NumberMask read;
    read.requiredDecimals = static_cast<int>(decimalPart.count(QLatin1Char('0')));
    read.decimals = read.requiredDecimals + static_cast<int>(decimalPart.count(QLatin1Char('#')));
    read.requiredIntegers = static_cast<int>(integerPart.count(QLatin1Char('0')));
    read.grouping = integerPart.contains(QLatin1Char(','));
    // The limit keeps the table from growing without end; clearing it only means reading the masks
    // again.
    if (known.size() >= 1000)
        known.clear();
    known.insert(mask, read);
    return read;
}

} // namespace

double printedNumber(double value, const QString &mask)
{
    return mask.isEmpty() ? value : roundShown(value, numberMaskOf(mask).decimals);
}

QString formatNumber(double value, const QString &mask)
{
    const NumberMask m = numberMaskOf(mask);

    // The rounding rule the screens show numbers by.
    const double rounded = std::abs(roundShown(value, m.decimals));
    // The sign depends on the rounded figure too, so -0.004 with two decimals prints as 0,00 and
    // not as -0,00.
    const bool negative = value < 0 && rounded != 0.0;

    const QString fixed = QString::number(rounded, 'f', m.decimals);
    const qsizetype point = m.decimals > 0 ? fixed.indexOf(QLatin1Char('.')) : -1;
    QStringView whole = point < 0 ? QStringView(fixed) : QStringView(fixed).left(point);
    QStringView fraction = point < 0 ? QStringView() : QStringView(fixed).mid(point + 1);
    // Only optional zeros go: with "0.0##", 2.500 becomes 2,5 and 2.000 keeps one zero as 2,0.
    while (fraction.size() > m.requiredDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Without a required whole digit a lone zero is left out: 0.5 through "#.00" prints as ,50.
    if (whole == QLatin1String("0") && m.requiredIntegers == 0)
        whole = QStringView();
    // Zeros that fill up the required whole digits: 7 through "000" needs two, which makes three
    // digits to print.
    const qsizetype zeros = std::max<qsizetype>(0, m.requiredIntegers - whole.size());
    const qsizetype digits = zeros + whole.size();

    QString out;
    out.reserve(1 + digits + digits / 3 + 1 + fraction.size());
    if (negative && (digits > 0 || !fraction.isEmpty()))
        out += QLatin1Char('-');
    for (qsizetype i = 0; i < digits; ++i) {
        // A dot goes where the digits still to come are a multiple of three: 1234567 gets one
        // before i = 1 (six left) and one before i = 4 (three left), giving 1.234.567.
        if (m.grouping && i > 0 && (digits - i) % 3 == 0)
            out += QLatin1Char('.');
        out += i < zeros ? QChar(QLatin1Char('0')) : whole.at(i - zeros);
    }
    if (!fraction.isEmpty()) {
        out += QLatin1Char(',');
        out += fraction;
    }
    return out;
}

// Numeric text is read with a decimal point, whatever the default locale: "12.5" is a number and
// "12,5" is not. When the result is false, the caller's variable keeps its old value.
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
    // A value that is no number, such as a date, ignores the mask and is formatted by its type
    // below.
    if (!mask.isEmpty() && numberOf(value, &number))
        return formatNumber(number, mask);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 prints as 0,3. Where
        // this form would need an exponent, as for 1e15, the number is written out with four
        // decimals instead.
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
        // A moment at exactly midnight counts as a plain date and prints without its time.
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
