#pragma once

#include "platform/spreadsheet_wire.h"

#include <QString>

namespace repquib {

// Parses the first worksheet of an .xlsx (its XML read directly) or .xls (through FreeXL, with
// the cells FreeXL does not read as shown read from the records directly) file, told apart by content. Only the reader program
// calls this: a parser may abort or read out of bounds on a damaged file, so none runs
// inside the program itself.
// The counts a file declares (rows, columns, styles, strings) are checked against the caps
// before they are trusted.
SpreadsheetAnswer parseSpreadsheet(const QString &path);

} // namespace repquib
