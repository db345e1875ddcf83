#pragma once

#include "platform/spreadsheet_reader.h"

#include <QByteArray>

#include <optional>
#include <variant>

namespace repquib {

// What the reader program hands back through its pipe: the grid of the first worksheet, or
// why it refused the file. Written by the reader program, read by readSpreadsheet, which
// trusts nothing in it: counts beyond the caps, cut or extra bytes, texts that are not UTF-8
// make the whole answer garbage.
//
// Layout (numbers little-endian): "RQPL" and the version byte 1; a status byte; for a grid the
// row and column counts (32 bits each), then every cell row by row as its length in bytes (32
// bits) and its UTF-8 text; at the end "FIM!".
enum class SpreadsheetRefusal : char {
    Damaged = 1,   // not a workbook this reader understands, or damaged
    TooLarge = 2,  // beyond the caps of rows, columns, cells or styles
    Unreadable = 3, // the file could not be read
    Formulas = 4,   // formulas whose results the file does not keep
    OpenDocument = 5, // an OpenDocument spreadsheet (.ods)
    Encrypted = 6   // protected by a password
};

using SpreadsheetAnswer = std::variant<SpreadsheetGrid, SpreadsheetRefusal>;

QByteArray encodeSpreadsheetAnswer(const SpreadsheetAnswer &answer);

// The answer, or nothing when the bytes are not a whole, well-formed answer.
std::optional<SpreadsheetAnswer> decodeSpreadsheetAnswer(const QByteArray &bytes);

// False as soon as the first bytes of an answer cannot begin one (a reader gone astray is
// stopped without waiting for the rest).
bool canBeginSpreadsheetAnswer(const QByteArray &head);

// The longest text of one cell (as Excel holds it), and the most bytes it takes in UTF-8.
inline constexpr int kMaxSpreadsheetCellChars = 32767;
inline constexpr int kMaxSpreadsheetCellBytes = kMaxSpreadsheetCellChars * 3;

} // namespace repquib
