#pragma once

#include <QString>

class QIODevice;

namespace repquib::report {

struct PreparedReport;

// The texts of a prepared report as lines of cells separated by ";", for a spreadsheet
// program: page by page, the texts that stand at one height (within half a millimetre)
// make one line, left to right; a text holding ";", a quote or a line break is quoted, and
// a text that a spreadsheet would run as a formula (one that begins with "=", "+", "@", or
// "-" not followed by a number) is written after an apostrophe.
// Lines without any text are left out. UTF-8 with a byte order mark, lines ended by CR LF.
void writeText(const PreparedReport &report, QIODevice &device);

// Writes the text into a file, which it replaces only once complete. Throws ReportError.
void saveText(const PreparedReport &report, const QString &filePath);

} // namespace repquib::report
