#pragma once

#include "platform/spreadsheet_wire.h"

#include <QByteArray>
#include <QString>

namespace repquib {

// What the workbook parsers of the reader program share.

// Thrown inside a parser, answered as a refusal.
struct SpreadsheetRefused {
    SpreadsheetRefusal why;
};

void refuseUnless(bool condition, SpreadsheetRefusal why);

// Little-endian numbers of a binary file; a number that lies past the end is damage.
quint16 u16At(const QByteArray &bytes, qsizetype at);
quint32 u32At(const QByteArray &bytes, qsizetype at);

// An empty grid of that size; a size beyond the caps is refused.
SpreadsheetGrid emptySpreadsheetGrid(long long rows, long long columns);

// How a number format shows a number: as a number, a percentage (the number times 100), a
// date (with its time when the value has one) or a time of day.
enum class NumberShape { Number, Percent, Date, Time };

// The shape of a number format code ("dd/mm/yyyy", "#,##0.00", "0.0%", "[$-416]d mmm yy;@"):
// a code that shows days, months or years is a date, one that shows only hours, minutes or
// seconds a time, one with a per cent sign a percentage. Quoted texts, escaped characters
// and bracketed colours or locales are not looked at.
NumberShape numberFormatShape(const QString &code);
// The shape of a format the spreadsheet programs know by number alone (9 and 10, 14 to 22,
// 45 to 47).
NumberShape builtinNumberFormatShape(int id);

// The text of a cell holding a number in that shape: "12,5" for a number; "15" for 0,15 as a
// percentage; "30/05/2026" for a date, "30/05/2026 14:30:00" when it has a time; "14:30:00"
// for a time. Serial dates count
// days from 1900 (with the leap day 29/02/1900 that the spreadsheet programs keep) or,
// for workbooks that say so, from 1904. A date before the first day is shown as a number.
QString shapedNumberText(double value, NumberShape shape, bool dates1904);

} // namespace repquib
