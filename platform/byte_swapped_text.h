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

// Whether the bytes of a text's characters are spread as a language's are (readsAsWords() asks
// this and more): a text that is not is kept with the bytes of its characters swapped.
bool bytesSpreadAsWords(QStringView text);

// Whether a text kept in UTF-16 shows of itself that it was kept with its bytes swapped: its
// bytes are not spread as words', or its swap reads as words and it does not.
bool showsItsBytesSwapped(QStringView text);

} // namespace repquib
