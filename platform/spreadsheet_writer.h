#pragma once

#include <QDate>
#include <QString>

#include <memory>
#include <stdexcept>

namespace repquib {

// A workbook that cannot be written: the message tells the user why.
class SpreadsheetWriteError : public std::runtime_error {
public:
    explicit SpreadsheetWriteError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A new .xlsx workbook of one sheet, written cell by cell and then saved; no office
// program takes part. Rows and columns count from 1, as the spreadsheet program shows
// them. Texts stay texts; numbers and dates are stored as values and shown in a display
// format written in the spreadsheet's own notation ("#,##0.00", "\"R$ \"#,##0.00",
// "dd/mm/yyyy"), which the spreadsheet program shows with the reader's separators.
// Nothing is written before save(); a writer dropped unsaved writes nothing.
class SpreadsheetWriter {
public:
    explicit SpreadsheetWriter(const QString &path);
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter &) = delete;
    SpreadsheetWriter &operator=(const SpreadsheetWriter &) = delete;

    const QString &path() const { return m_path; }

    void setText(int row, int column, const QString &text);
    // An empty format: the spreadsheet's general number format.
    void setNumber(int row, int column, double value, const QString &format = QString());
    void setDate(int row, int column, QDate date, const QString &format);

    // Makes every used column as wide as its widest cell, writes the file and closes the
    // workbook. Throws SpreadsheetWriteError naming the file when it cannot be written.
    void save();

private:
    struct Book;
    void widen(int column, qsizetype characters);

    QString m_path;
    std::unique_ptr<Book> m_book;
};

} // namespace repquib
