#pragma once

#include <QDate>
#include <QString>

namespace repquib {

// The dates a period field can hold: years of four digits.
inline const QDate firstFieldDate{1, 1, 1};
inline const QDate lastFieldDate{9999, 12, 31};

// Reads the text of a date field, dd/mm/yyyy. The day and the month take one or two
// digits (blanks around them are skipped), the year exactly four, and the three must
// name a day that exists. Anything else, the empty field included, gives an invalid
// date: a two-digit year is refused rather than guessed.
QDate parseDate(const QString &text);

// Whether a date field's text holds nothing but its separators and blanks.
bool isEmptyDateText(const QString &text);

// A date as a field shows it: "dd/mm/yyyy".
QString formatDate(const QDate &date);

// Moves by whole calendar months; a day the target month lacks becomes its last day
// (31/01/2024 + 1 = 29/02/2024). Past the dates a field can hold the date stays.
QDate stepMonths(const QDate &date, int months);

// Moves by whole years keeping day and month; when that day does not exist in the
// target year (29/02) or the year leaves four digits, the date stays as it was.
QDate stepYears(const QDate &date, int years);

// The period a report window opens with: twenty days back up to today.
struct Period {
    QDate start;
    QDate end;
};
Period defaultPeriod(const QDate &today);

} // namespace repquib
