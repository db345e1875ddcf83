/*
 * Reads numbers typed in Brazilian form, refuses percentages out of range, rounds and multiplies
 * money, and writes numbers back as plain text. The readers give no value for unreadable text, and
 * their "OrZero" forms turn that into 0. Rounding has two paths with the same rule for halves:
 * roundHalfEven works on a double and needs a tolerance, while fromHundredMillionths works on
 * whole units, which moneyTimes and ExactSum hand it.
 */
#include "orders/money_text.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace repquib {

QString withoutThousandsDots(QString text)
{
    // Any dot goes, a decimal one too: "1.5" becomes "15". A fifth dot stays in the text.
    for (int pass = 0; pass < 4; ++pass) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        if (dot < 0)
            break;
        text.remove(dot, 1);
    }
    return text;
}

std::optional<double> readTypedNumber(const QString &text)
{
    static const QLocale locale = [] {
        QLocale l(QLocale::Portuguese, QLocale::Brazil);
        // The conversion itself takes no separators; readTypedNumber checks the grouping and
        // removes the dots first.
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    QString plain = text.trimmed();
    if (plain.contains(QLatin1Char('.'))) {
        // "1.500" passes; "1.50" and "1500.000" do not, as the first group has one to three digits
        // and each later one exactly three.
        static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+(,\\d*)?$"));
        if (!grouped.match(plain).hasMatch())
            return std::nullopt;
        plain.remove(QLatin1Char('.'));
    }
    bool ok = false;
    const double value = locale.toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double typedNumberOrZero(const QString &text)
{
    return readTypedNumber(text).value_or(0.0);
}

std::optional<double> readTypedPercent(const QString &text)
{
    if (text.contains(QLatin1Char('.')))
        return std::nullopt;
    return readTypedNumber(text);
}

double typedPercentOrZero(const QString &text)
{
    return readTypedPercent(text).value_or(0.0);
}

QString percentRefusal(const QString &label, const QString &text, PercentUse use)
{
    // Must come before the reading, which would find an empty field unreadable and refuse it.
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<double> percent = readTypedPercent(text);
    if (!percent)
        return label + QStringLiteral(": PERCENTUAL INVÁLIDO - DIGITE SÓ NÚMEROS, COM VÍRGULA NOS DECIMAIS (EX.: 2,5)");
    if (use == PercentUse::Discount && (*percent < 0.0 || *percent > 100.0))
        return label + QStringLiteral(": O DESCONTO DEVE SER DE 0 A 100%");
    if (*percent < 0.0)
        return label + QStringLiteral(": O PERCENTUAL NÃO PODE SER NEGATIVO");
    return {};
}

namespace {

// Rounds to the given power of ten, halves to the even digit.
double roundHalfEven(double value, double scale)
{
    if (!std::isfinite(value))
        return value;
    const double scaled = value * scale;
    // floor, not truncation, so that the two candidates for a half are lower and lower + 1 for
    // negative values too. To four decimals, 0.12345 scales to 1234.5 and goes to the even 1234,
    // while 0.12355 goes to 1236.
    const double lower = std::floor(scaled);
    const double fraction = scaled - lower;
    // A half that binary floating point cannot hold exactly still counts as a half.
    const double tolerance = 1e-7 + std::fabs(scaled) * 1e-15;
    double rounded;
    if (std::fabs(fraction - 0.5) <= tolerance)
        rounded = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    else
        rounded = std::round(scaled);
    return rounded / scale + 0.0; // no negative zero
}

constexpr qint64 kTenThousandth = 10000; // hundred-millionths in a ten-thousandth

// An exact amount in hundred-millionths, kept to four decimals, halves to the even digit.
template <typename Units>
double fromHundredMillionths(Units units)
{
    Units quotient = units / kTenThousandth;
    Units remainder = units % kTenThousandth;
    // Integer division truncates toward zero; this moves a negative amount to the floor, so the
    // test for halves serves both signs. -15000 units give -1 and -5000, then -2 and 5000: a half
    // with an even quotient, kept as -0.0002.
    if (remainder < 0) {
        --quotient;
        remainder += kTenThousandth;
    }
    if (2 * remainder > kTenThousandth || (2 * remainder == kTenThousandth && quotient % 2 != 0))
        ++quotient;
    return static_cast<double>(quotient) / kTenThousandth + 0.0;
}

} // namespace

double roundMoney(double value)
{
    return roundHalfEven(value, 10000.0);
}

double roundCents(double value)
{
    return roundHalfEven(value, 100.0);
}

double moneyTimes(double amount, double quantity)
{
    // Each factor becomes a whole number of ten-thousandths, so the product is exact in
    // hundred-millionths: 2.5 times 3 is 25000 * 30000 = 750000000, which gives 7.5. An amount of
    // 100 million times 1000 already makes 10^19, more than 64 bits hold.
    __extension__ typedef __int128 Wide;
    return fromHundredMillionths(static_cast<Wide>(std::llround(amount * kTenThousandth))
                                 * std::llround(quantity * kTenThousandth));
}

void ExactSum::add(double value)
{
    // Each amount is made whole before it is added, so the order of adding does not change the
    // sum. The 64-bit total must stay below about 92 thousand million.
    m_units += std::llround(value * 1e8);
}

double ExactSum::rounded() const
{
    return fromHundredMillionths(m_units);
}

QString plainNumberText(double value)
{
    QString text = QString::number(roundMoney(value), 'f', 4);
    // Four decimals are always written, so the stripping of zeros stops at the point: "100.0000"
    // becomes "100." and then "100".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

} // namespace repquib
