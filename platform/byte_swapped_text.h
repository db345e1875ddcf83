#pragma once

#include <QString>
#include <QStringView>

namespace repquib {

// The text with the two bytes of each UTF-16 unit swapped: a text kept big-endian where the file
// keeps little-endian (as Spreadsheet::WriteExcel keeps a formula's text result beyond Latin-1)
// as it was written, or the other way round.
QString swappedBytes(QStringView text);

// Whether a text reads as words: characters that may be typed into a cell, of Latin and one
// other script at most (besides the characters common to all scripts), and the bytes of its
// characters spread as a language's are. A text that reads as words neither as it is nor with
// its bytes swapped is no text as its file keeps it.
bool readsAsWords(QStringView text);

} // namespace repquib
