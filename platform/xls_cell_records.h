#pragma once

#include "platform/sheet_rows.h"

#include <QByteArray>

namespace repquib {

// The workbook stream of the compound file ("Workbook", or "Book" in BIFF5). Throws
// SpreadsheetRefused: Encrypted for an encrypted .xlsx, which is kept in a compound file;
// Damaged for a compound file that does not hold together or holds no workbook.
QByteArray xlsWorkbookStream(const QByteArray &file);

// The first worksheet of a legacy workbook stream (.xls, BIFF5 or BIFF8; chart and macro sheets
// before it are passed over), read in one pass over its records and handed to the sink line by
// line as the records come: numbers (as their format shows them: a date, a time, a
// percentage), shared texts, texts kept as LABEL or formatted ("rich") RSTRING records, formula
// results, true and false, error values. Returns the size of the sheet: as far as its cells
// that hold something reach, however far its DIMENSIONS record says the sheet does. Throws
// SpreadsheetRefused: Encrypted for a workbook protected by a password; Formulas, naming the
// sheet and the cell, for a formula whose result the file does not really keep (XlsFormulaCells:
// a book whose formulas keep no result but the empty text was never calculated, asked of the
// whole workbook; where a result hangs on cells of the sheet, the sheet's records are read again
// for what those hold);
// OlderVersion, naming it, for a cell record of an older BIFF, which would otherwise read as an
// empty cell; Damaged for records that do not hold together or stop before the sheet's end;
// TooLarge beyond the caps.
SheetSize readXlsSheet(const QByteArray &workbookStream, SheetRowSink &rows);

} // namespace repquib
