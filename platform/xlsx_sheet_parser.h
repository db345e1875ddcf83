#pragma once

#include "platform/sheet_rows.h"

#include <QByteArray>

namespace repquib {

// The first worksheet of an Office Open XML workbook (.xlsx; chart sheets before it are passed
// over), read from the file's bytes as the file holds it and handed to the sink line by line as
// the sheet's part is unpacked (a sheet that declares a range beyond the caps is refused before
// its cells are read): a
// formula cell gives the result the file keeps for it (a formula without one, with an empty
// one where it gives no text, or in a book that asks to be calculated when opened refuses the
// workbook, naming the sheet and the cell), a number in a date format its date, in a
// percentage format the percentage, shared and inline texts their text, an empty cell nothing.
// The parts are found through the package's relationships, named relative or absolute.
// Returns the size the cells reach. Throws SpreadsheetRefused.
SheetSize readXlsxSheet(const QByteArray &content, SheetRowSink &rows);

} // namespace repquib
