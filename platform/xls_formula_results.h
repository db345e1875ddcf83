#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace repquib {

// The result a legacy workbook (.xls, BIFF5 or BIFF8 inside a compound file) keeps for each
// formula cell of its first worksheet, as the cell shows it: a number (a date in a date
// format), a text, true or false, an error value. FreeXL, which reads the other cells,
// leaves formula cells empty; these results fill them.
struct XlsFormulaResult {
    int row = 0; // from 0
    int column = 0;
    QString text;
};

// Throws SpreadsheetRefused: Encrypted for a workbook protected by a password (also an
// encrypted .xlsx, which is kept in a compound file), Damaged for a compound file or
// record stream that does not hold together, TooLarge beyond the caps.
std::vector<XlsFormulaResult> parseXlsFormulaResults(const QByteArray &file);

} // namespace repquib
