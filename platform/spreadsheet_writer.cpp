/*
 * Fills a one-sheet workbook through libxlsxwriter and sizes its columns to fit. The three set
 * methods have the position checked by Book::at, hand the value to the library with indices
 * counted from 0, and note the room it takes. Texts and dates widen their column at once, while
 * finite numbers only leave their extremes per column, which save() turns into widths before it
 * closes the workbook. Closing clears the workbook pointer, and from then on at() and save()
 * throw.
 */
#include "platform/spreadsheet_writer.h"

#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace repquib {

namespace {

constexpr double kWidestColumn = 80; // characters

// The text's UTF-8 bytes, zero-ended, in the buffer, as QString::toUtf8 gives them. Texts
// without surrogates are converted here, into memory the writer keeps for the next cell.
const char *spreadsheetUtf8(const QString &text, QByteArray &buffer)
{
    // A UTF-16 unit outside the surrogates takes at most three bytes, so this leaves room for the
    // worst case and the closing zero. For example, U+00E9 becomes C3 A9 and U+20AC becomes E2 82
    // AC.
    const qsizetype size = text.size();
    if (buffer.size() < size * 3 + 1)
        buffer.resize(size * 3 + 1);
    char *out = buffer.data();
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // A surrogate must be joined with its partner into one four-byte sequence, so Qt
            // converts the whole text anew and the bytes written so far are dropped. The buffer
            // may come out shorter; the size check of the next call makes up for it.
            buffer = text.toUtf8();
            return buffer.constData();
        }
    }
    *out = '\0';
    // The pointer leads into the buffer, so it holds only until the next text is converted into
    // it.
    return buffer.constData();
}

// The width a number takes as shown, roughly: the digits, their separators and a currency sign.
qsizetype spreadsheetNumberWidth(double value)
{
    // A minus sign counts as a digit here: 1234567 gives 7 + 2 + 6 = 15 characters, -1234567 gives
    // 8 + 2 + 6 = 16.
    const qsizetype digits = QString::number(value, 'f', 0).size();
    return digits + digits / 3 + 6;
}

} // namespace

// What the writer holds while the workbook is open. The sheet and the formats belong to the
// workbook and die with it, so a null workbook means that neither may be used again.
struct SpreadsheetWriter::Book {
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    // One format for each display code, shared by the cells that use it, so that a long column
    // does not add a format per cell.
    QHash<QString, lxw_format *> formats;
    std::vector<qsizetype> widths; // characters per column, from column 1
    // The numbers of each column that take the most room: a number's width grows with its
    // distance from zero, on either side, so the largest and the most negative decide.
    struct NumberRange {
        // The flags tell a side without numbers from one whose extreme is 0: a column holding just
        // 0 still gets a width.
        bool anyPositive = false;
        bool anyNegative = false;
        double largest = 0;
        double mostNegative = 0;
    };
    std::vector<NumberRange> numbers; // from column 1
    QByteArray utf8; // the cell being written

    // The sheet, for a cell inside it, while the workbook is open.
    lxw_worksheet *at(int row, int column) const
    {
        if (!workbook)
            throw SpreadsheetWriteError(QStringLiteral("A planilha já foi gravada"));
        // The library's limits are counts of rows and columns, so with positions from 1 the limit
        // itself is still inside: row LXW_ROW_MAX becomes the last index, LXW_ROW_MAX - 1.
        if (row < 1 || row > LXW_ROW_MAX || column < 1 || column > LXW_COL_MAX)
            throw SpreadsheetWriteError(QStringLiteral("Célula fora da planilha: linha %1, coluna %2").arg(row).arg(column));
        return sheet;
    }

    lxw_format *format(const QString &code)
    {
        if (code.isEmpty())
            return nullptr;
        // A code not seen before gets a null entry here, and the reference lets the new format be
        // stored in it without a second lookup.
        lxw_format *&found = formats[code];
        if (!found) {
            found = workbook_add_format(workbook);
            format_set_num_format(found, code.toUtf8().constData());
        }
        return found;
    }
};

SpreadsheetWriter::SpreadsheetWriter(const QString &path) : m_path(path), m_book(std::make_unique<Book>())
{
    m_book->workbook = workbook_new(QFile::encodeName(path).constData());
    if (m_book->workbook)
        m_book->sheet = workbook_add_worksheet(m_book->workbook, nullptr);
    if (!m_book->sheet)
        throw SpreadsheetWriteError(QStringLiteral("Não foi possível criar a planilha %1").arg(path));
}

SpreadsheetWriter::~SpreadsheetWriter()
{
    // Frees an unsaved workbook without writing the file. After save() the pointer is null, as the
    // library has already freed it.
    if (m_book->workbook)
        lxw_workbook_free(m_book->workbook);
}

// Only ever raises a column's width. The column must be at least 1, which callers ensure by going
// through at() first. On an empty list, widen(3, 10) makes three entries, 0, 0 and 10.
void SpreadsheetWriter::widen(int column, qsizetype characters)
{
    std::vector<qsizetype> &widths = m_book->widths;
    if (static_cast<std::size_t>(column) > widths.size())
        widths.resize(static_cast<std::size_t>(column), 0);
    qsizetype &width = widths[static_cast<std::size_t>(column - 1)];
    width = std::max(width, characters);
}

void SpreadsheetWriter::setText(int row, int column, const QString &text)
{
    lxw_worksheet *sheet = m_book->at(row, column);
    const lxw_error error = worksheet_write_string(sheet, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1),
                                                   spreadsheetUtf8(text, m_book->utf8), nullptr);
    if (error != LXW_NO_ERROR)
        throw SpreadsheetWriteError(QStringLiteral("Não foi possível escrever na planilha: %1").arg(QString::fromUtf8(lxw_strerror(error))));
    widen(column, text.size());
}

void SpreadsheetWriter::setNumber(int row, int column, double value, const QString &format)
{
    worksheet_write_number(m_book->at(row, column), static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1), value,
                           m_book->format(format));
    // Infinities and NaN are measured at once and kept out of the ranges: a NaN stored as the
    // first extreme would compare false with each later number and never give way.
    if (!std::isfinite(value)) {
        widen(column, spreadsheetNumberWidth(value));
        return;
    }
    // The width is taken at save(), from the numbers that need the most room.
    std::vector<Book::NumberRange> &numbers = m_book->numbers;
    if (static_cast<std::size_t>(column) > numbers.size())
        numbers.resize(static_cast<std::size_t>(column));
    Book::NumberRange &range = numbers[static_cast<std::size_t>(column - 1)];
    // The sign picks the side, so 5, -1200 and 300 leave 300 as the largest and -1200 as the most
    // negative.
    if (std::signbit(value)) {
        range.mostNegative = range.anyNegative ? std::min(range.mostNegative, value) : value;
        range.anyNegative = true;
    } else {
        range.largest = range.anyPositive ? std::max(range.largest, value) : value;
        range.anyPositive = true;
    }
}

void SpreadsheetWriter::setDate(int row, int column, QDate date, const QString &format)
{
    m_book->at(row, column);
    // An invalid date has no value to store, so the cell gets an empty text, which adds nothing to
    // the column's width.
    if (!date.isValid()) {
        setText(row, column, QString());
        return;
    }
    lxw_datetime moment{date.year(), date.month(), date.day(), 0, 0, 0.0};
    worksheet_write_datetime(m_book->at(row, column), static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1), &moment,
                             m_book->format(format));
    // The format's length stands in for the length of the shown date: "dd/mm/yyyy" counts as 10
    // characters.
    widen(column, format.size());
}

void SpreadsheetWriter::save()
{
    if (!m_book->workbook)
        throw SpreadsheetWriteError(QStringLiteral("A planilha %1 já foi gravada").arg(m_path));
    // Measuring the extremes here formats at most two numbers per column instead of one per cell.
    // With 300 and -1200 the widths are 3 + 1 + 6 = 10 and 5 + 1 + 6 = 12, and widen() keeps 12
    // unless a text or date needs more.
    for (std::size_t i = 0; i < m_book->numbers.size(); ++i) {
        const Book::NumberRange &range = m_book->numbers[i];
        const int column = static_cast<int>(i) + 1;
        if (range.anyPositive)
            widen(column, spreadsheetNumberWidth(range.largest));
        if (range.anyNegative)
            widen(column, spreadsheetNumberWidth(range.mostNegative));
    }
    for (std::size_t i = 0; i < m_book->widths.size(); ++i) {
        if (m_book->widths[i] > 0) {
            // Two characters of margin, then the cap: 10 characters give a width of 12, and a text
            // of 100 gives 80. Columns still at 0 keep the default width.
            const double width = std::min(kWidestColumn, static_cast<double>(m_book->widths[i]) + 2);
            worksheet_set_column(m_book->sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), width, nullptr);
        }
    }
    lxw_workbook *workbook = m_book->workbook;
    // Cleared before the result is looked at, so that a throw below does not lead the destructor
    // to free the workbook a second time.
    m_book->workbook = nullptr; // closing frees it, written or not
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw SpreadsheetWriteError(QStringLiteral("Não foi possível gravar a planilha %1: %2")
                                        .arg(m_path, QString::fromUtf8(lxw_strerror(error))));
}

} // namespace repquib
