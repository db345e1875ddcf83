#pragma once

#include "platform/sheet_rows.h"
#include "platform/spreadsheet_reader.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>
#include <variant>

namespace repquib {

// What the reader program hands back through its pipe, written as it reads: the lines of the
// first worksheet, then its size, or why it refused the file (a refusal after lines voids
// them). Written by the reader program, read by readSpreadsheet, which trusts nothing in it:
// counts beyond the caps, cut or extra bytes, texts that are not UTF-8 or hold a NUL make the
// whole answer garbage.
//
// Layout (numbers little-endian, 32 bits): "RQPL" and the version byte 2; then records, each
// a kind byte: 'L' a run of cells of one line (its line and first column from 0, the count of
// cells, each cell as its length in bytes and its UTF-8 text); 'S' the size (rows, columns)
// that ends a grid; 'R' a refusal (its reason byte, then the sheet, the cell and the version
// as texts) that ends an answer; at the end "FIM!".
enum class SpreadsheetRefusal : char {
    Damaged = 1,      // not a workbook this reader understands, or damaged
    TooLarge = 2,     // beyond the caps of rows, columns, cells or styles, or of time and memory
    Unreadable = 3,   // the file could not be read
    Formulas = 4,     // formulas whose results the file does not keep
    OpenDocument = 5, // an OpenDocument spreadsheet (.ods)
    Encrypted = 6,    // protected by a password
    OlderVersion = 7  // a binary workbook of a version older than Excel 5.0, or with its records
};

// Why a workbook is refused, and where, when that has a place. Thrown inside the parsers.
struct SpreadsheetRefused {
    explicit SpreadsheetRefused(SpreadsheetRefusal why = SpreadsheetRefusal::Damaged, QString sheet = {},
                                QString cell = {}, QString version = {})
        : why(why), sheet(std::move(sheet)), cell(std::move(cell)), version(std::move(version))
    {
    }

    SpreadsheetRefusal why;
    QString sheet;   // Formulas: the sheet of the first formula whose result cannot be taken
    QString cell;    // Formulas: that formula's cell ("B2")
    QString version; // OlderVersion: the program whose format the file is in ("Excel 4.0");
                     // TooLarge: the limit passed (spreadsheetLimitName())
};

// The limits of what the reader reads, one of which a sheet refused as too large passed: the
// cells (rows, columns and cells of the sheet, the texts and formulas it keeps), the styles, the
// parts of the package and what they unpack to, a text of a cell, the reader's memory.
enum class SpreadsheetLimit { Cells, Styles, Parts, Text, Memory };
// The name a refusal carries for the limit; nothing for a name no limit has.
QString spreadsheetLimitName(SpreadsheetLimit limit);
std::optional<SpreadsheetLimit> spreadsheetLimitNamed(const QString &name);

using SpreadsheetAnswer = std::variant<SpreadsheetGrid, SpreadsheetRefused>;

// Writes an answer as it is made, through `write` (false: the bytes could not be written).
class SpreadsheetAnswerWriter : public SheetRowSink {
public:
    using Write = std::function<bool(QByteArrayView)>;
    explicit SpreadsheetAnswerWriter(Write write);
    SpreadsheetAnswerWriter(const SpreadsheetAnswerWriter &) = delete;
    SpreadsheetAnswerWriter &operator=(const SpreadsheetAnswerWriter &) = delete;

    void cells(long long row, long long firstColumn, std::span<const QString> texts) override;
    // Ends the answer; true when every byte was written.
    bool finish(const SheetSize &size);
    bool finish(const SpreadsheetRefused &refusal);

private:
    void flushIfFull();
    bool end();

    Write m_write;
    QByteArray m_buffer;
    bool m_failed = false;
};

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
