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
// sheet and the cell, for a formula whose kept result the one rule of kept results does not
// hand on (KeptResultRule, through XlsFormulaCells; where a result hangs on cells of the sheet or
// of another sheet, their records are read again for what those hold; a book saved by a program
// that calculates keeps its document properties, `documentProperties`, and names who saved it);
// OlderVersion, naming it, for a cell record of an older BIFF, which would otherwise read as an
// empty cell; Damaged for records that do not hold together or stop before the sheet's end
// (CODEPAGE records that disagree, a sheet whose records do not begin as a worksheet's, a number
// cell that holds no number); TooLarge beyond the caps.
SheetSize readXlsSheet(const QByteArray &workbookStream, SheetRowSink &rows, bool documentProperties = false);

// Whether the compound file keeps the document properties (SummaryInformation) the spreadsheet
// programs write and the libraries that never calculate leave out.
bool xlsKeepsDocumentProperties(const QByteArray &file);

} // namespace repquib
