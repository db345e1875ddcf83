#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace repquib {

// The cells of the first worksheet of a legacy workbook (.xls, BIFF5 or BIFF8 inside a
// compound file) that FreeXL, which reads the others, does not read as the sheet shows them:
// formula results, texts kept as LABEL or formatted ("rich") RSTRING records, true and false,
// error values, and numbers in a percentage format. Each is laid over FreeXL's grid.
struct XlsCellText {
    int row = 0; // from 0
    int column = 0;
    QString text;
};

// The workbook stream of the compound file ("Workbook", or "Book" in BIFF5). Throws
// SpreadsheetRefused: Encrypted for an encrypted .xlsx, which is kept in a compound file;
// Damaged for a compound file that does not hold together or holds no workbook.
QByteArray xlsWorkbookStream(const QByteArray &file);

// The cells above, read from the records of a workbook stream, in their order. Throws
// SpreadsheetRefused: Encrypted for a workbook protected by a password; Damaged for records
// that do not hold together or a cell record this reader does not know (an older BIFF's),
// which would otherwise read as an empty cell; TooLarge beyond the caps.
std::vector<XlsCellText> xlsCellTexts(const QByteArray &workbookStream);

} // namespace repquib
