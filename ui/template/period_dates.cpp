/*
 * Converts between field text and dates and moves dates by months or years, all within
 * firstFieldDate and lastFieldDate. Text that cannot be read gives an invalid QDate, while a step
 * that cannot be made gives back the date it started from.
 */
#include "ui/template/period_dates.h"

#include <QStringList>

namespace repquib {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('_');
}

// One number of the date, blanks around it skipped; -1 unless it has between
// minDigits and maxDigits ASCII digits and nothing else.
int readNumber(QStringView digits, qsizetype minDigits, qsizetype maxDigits)
{
    while (!digits.isEmpty() && isBlank(digits.front()))
        digits = digits.sliced(1);
    while (!digits.isEmpty() && isBlank(digits.back()))
        digits.chop(1);
    if (digits.size() < minDigits || digits.size() > maxDigits)
        return -1;
    int value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        // At most four digits get this far, so the value cannot overflow: "2024" grows as 2, 20,
        // 202, 2024.
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool holdable(const QDate &date)
{
    return date.isValid() && date >= firstFieldDate && date <= lastFieldDate;
}

} // namespace

QDate parseDate(const QString &text)
{
    // An emptied field reads "//": three empty parts, which readNumber refuses with -1.
    const QList<QStringView> parts = QStringView(text).split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    const int day = readNumber(parts[0], 1, 2);
    const int month = readNumber(parts[1], 1, 2);
    const int year = readNumber(parts[2], 4, 4);
    if (day < 0 || month < 0 || year < 0)
        return {};
    const QDate date(year, month, day);
    return holdable(date) ? date : QDate();
}

bool isEmptyDateText(const QString &text)
{
    for (QChar c : text) {
        if (!isBlank(c) && c != QLatin1Char('/'))
            return false;
    }
    return true;
}

QString formatDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate stepMonths(const QDate &date, int months)
{
    const QDate moved = date.addMonths(months);
    return holdable(moved) ? moved : date;
}

QDate stepYears(const QDate &date, int years)
{
    // Built directly because addYears would turn 29/02/2024 plus one year into 28/02/2025; here
    // 29/02/2025 is invalid and the date stays.
    const QDate moved(date.year() + years, date.month(), date.day());
    return holdable(moved) ? moved : date;
}

Period defaultPeriod(const QDate &today)
{
    // Both ends count, so the period spans 21 days: on 21/03/2024 it starts on 01/03/2024.
    return {today.addDays(-20), today};
}

} // namespace repquib
