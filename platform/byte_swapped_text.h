#pragma once

#include <QStringView>

namespace repquib {

// Whether a text read as UTF-16 was written with the bytes of each character swapped
// (big-endian where the file keeps little-endian, as Spreadsheet::WriteExcel keeps a formula's
// text result): judged on the whole text, it was when its swap reads as words and the text as
// read does not. A text both ways read as words ("一" is "N" swapped) is taken as read.
bool bytesSwapped(QStringView text);

} // namespace repquib
