#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace repquib {

// A spreadsheet that cannot be read: the message tells the user why.
class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The first worksheet of a workbook, from its first cell (A1) to its last used
// cell, every cell as text: sheet line n is row n - 1, column c is column c - 1.
// Every cell holds what the file keeps for it: a formula's last result (nothing is
// calculated again), a text as typed (its formatted runs joined), an empty cell nothing.
// Numbers are written as a user types them (decimal comma, no thousands separators, no
// decimals for whole numbers); a number in a percentage format as the percentage shown
// (0,155 as "15,5"); in a date format as dd/mm/yyyy, followed by hh:mm:ss when it has a
// time of day; in a time format as hh:mm:ss; true and false as VERDADEIRO and FALSO.
struct SpreadsheetGrid {
    std::vector<QStringList> rows; // every row has columnCount cells
    int columnCount = 0;

    int rowCount() const { return static_cast<int>(rows.size()); }
    // Empty outside the grid.
    QString cell(int row, int column) const;
};

// The largest sheet read: a workbook beyond these counts is refused, not read.
inline constexpr long long kMaxSpreadsheetCells = 2'000'000;
inline constexpr int kMaxSpreadsheetRows = 1'048'576;
inline constexpr int kMaxSpreadsheetColumns = 16'384;
// Fonts, fills, borders, number formats, cell formats... each.
inline constexpr int kMaxSpreadsheetStyles = 65'536;

// Reads the first worksheet of an .xlsx (Office Open XML) or .xls (BIFF) file,
// told apart by content, not by name. The file is parsed, never opened by an
// office program, and parsed in a short-lived reader program that hands the cells
// back through a pipe as it reads them: a parser that aborts or reads out of bounds
// on a damaged file cannot take the program down. A missing, empty, unknown, damaged
// or oversized file, one with formulas whose results it does not really keep (none,
// an empty one, a number where the formula makes a text, or a book or formula that
// asks to be calculated when opened; the message names the first such cell and says
// how to calculate and save the book), an .ods, an .xls older than Excel 5.0 (named)
// or a workbook protected by a password (each refused with a message naming why), a
// reader that dies or answers garbage (damaged), that takes more processor time than it may
// (or stalls past the backstop) or is stopped for the memory it took (too large) throws
// SpreadsheetError and gives nothing: a workbook is never read in part. A sheet refused for a limit
// says which it passed (its cells, styles, parts or a cell's text; the reader's processor time,
// its time on the wall clock, its memory, the text it hands back).
SpreadsheetGrid readSpreadsheet(const QString &path);

// "PLANILHA DANIFICADA OU ILEGÍVEL" with the file named.
QString damagedSpreadsheetMessage(const QString &path);

// How long the reader program may take: 10 s of its own processor time, however busy the
// machine is; two minutes on the wall clock at most, for a reader that stalls.
inline constexpr int kReaderProcessorMs = 10'000;
inline constexpr int kReaderBackstopMs = 120'000;
// The memory the reader program may take.
inline constexpr long long kReaderMemoryBytes = 3LL << 30;

// The reader program: "repquib-planilha" beside the program, unless set otherwise (tests),
// and how long it may take.
void setSpreadsheetReader(const QString &program, int processorMs = kReaderProcessorMs,
                          int backstopMs = kReaderBackstopMs);
QString spreadsheetReaderProgram();

// The text a number cell shows: "12", "12,5", "-0,25"; with its power of ten when ten
// decimals do not hold it ("1,23E-11").
QString spreadsheetNumberText(double value);

} // namespace repquib
