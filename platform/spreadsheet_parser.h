#pragma once

#include "platform/sheet_rows.h"
#include "platform/spreadsheet_wire.h"

#include <QString>

#include <variant>

namespace repquib {

// Parses the first worksheet of an .xlsx (its XML read directly) or .xls (its BIFF records
// read directly) file, told apart by content, handing its lines to the sink as they are read:
// the parser keeps no more of the sheet than the line it is on. Returns the sheet's size, or
// why the file is refused (lines handed on before a refusal are void then); a parser that runs
// out of memory refuses the sheet as too large. Only the reader program calls this: a parser
// may abort or read out of bounds on a damaged file, so none runs inside the program itself.
// The counts a file declares (rows, columns, styles, strings) are checked against the caps
// before they are trusted.
std::variant<SheetSize, SpreadsheetRefused> parseSpreadsheet(const QString &path, SheetRowSink &rows);

} // namespace repquib
