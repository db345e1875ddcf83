#pragma once

#include "platform/spreadsheet_wire.h"

#include <QString>

namespace repquib {

// Parses the first worksheet of an .xlsx (through orcus) or .xls (through FreeXL) file, told
// apart by content. Only the reader program calls this: the parsers are outside code that may
// abort or read out of bounds on a damaged file, so they never run inside the program itself.
// The counts a file declares (rows, columns, styles, strings) are checked against the caps
// before they are trusted.
SpreadsheetAnswer parseSpreadsheet(const QString &path);

} // namespace repquib
