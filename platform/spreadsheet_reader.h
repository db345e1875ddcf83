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
// Numbers are written as a user types them (decimal comma, no thousands
// separators, no decimals for whole numbers); dates as dd/mm/yyyy.
struct SpreadsheetGrid {
    std::vector<QStringList> rows; // every row has columnCount cells
    int columnCount = 0;

    int rowCount() const { return static_cast<int>(rows.size()); }
    // Empty outside the grid.
    QString cell(int row, int column) const;
};

// The largest sheet read: a workbook beyond it is refused, not read.
inline constexpr long long kMaxSpreadsheetCells = 2'000'000;

// Reads the first worksheet of an .xlsx (Office Open XML) or .xls (BIFF) file,
// told apart by content, not by name. The file is parsed, never opened by an
// office program; a missing, empty, unknown, damaged or oversized file throws
// SpreadsheetError and gives nothing.
SpreadsheetGrid readSpreadsheet(const QString &path);

// The text a number cell shows: "12", "12,5", "-0,25".
QString spreadsheetNumberText(double value);

} // namespace repquib
