/*
 * Shared groundwork for reading spreadsheet files: bounds-checked byte access, gathering cells
 * into lines, and turning stored numbers into the text a cell shows. Cells are buffered for one
 * line, then sorted, compared with what was handed on before, and passed to the sink in runs. A
 * cell given two different texts is only noted on the way and refused at the end. Number formats
 * are first reduced to a shape, which then decides how a value is written. Bad input leaves by
 * exception.
 */
#include "platform/spreadsheet_parse_support.h"

#include <QDate>
#include <QHash>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace repquib {

void refuseUnless(bool condition, SpreadsheetRefusal why)
{
    if (!condition)
        throw SpreadsheetRefused{why};
}

void refuseUnless(bool condition, SpreadsheetLimit limit)
{
    if (!condition)
        throw SpreadsheetRefused{SpreadsheetRefusal::TooLarge, {}, {}, spreadsheetLimitName(limit)};
}

// Little-endian: the bytes 34 12 (hex) give 0x1234. A read that reaches past the end is refused as
// damaged.
quint16 u16At(QByteArrayView bytes, qsizetype at)
{
    refuseUnless(at >= 0 && at + 2 <= bytes.size(), SpreadsheetRefusal::Damaged);
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

quint32 u32At(QByteArrayView bytes, qsizetype at)
{
    return quint32(u16At(bytes, at)) | quint32(u16At(bytes, at + 2)) << 16;
}

// Letters count in base 26 without a zero, hence the minus one at each step. Column 27 starts as
// 28, gives "B", then 1 gives "A": row 0 is "AB1".
QString cellReference(long long row, long long column)
{
    QString letters;
    for (long long c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QLatin1Char(char('A' + (c - 1) % 26)));
    return letters + QString::number(row + 1);
}

void SheetRowBuffer::put(long long row, long long column, QString text)
{
    // A NUL is no character of a cell's text: texts read in the wrong encoding hold them.
    refuseUnless(row >= 0 && column >= 0 && !text.contains(QChar(0)), SpreadsheetRefusal::Damaged);
    // An empty text shows nothing and makes the sheet no larger, but it is the cell's text: one
    // given another as well does not hold together.
    if (!text.isEmpty()) {
        const SheetSize reach{std::max(m_reach.rows, row + 1), std::max(m_reach.columns, column + 1)};
        // Checked before the cell is buffered, so a far-off position is refused before any run is
        // filled up for it.
        refuseUnless(withinSpreadsheetCaps(reach.rows, reach.columns), SpreadsheetLimit::Cells);
        m_reach = reach;
    }
    if (row != m_row) {
        // The buffered cells belong to the old line, so they must go out before the line number
        // changes.
        flush();
        m_row = row;
    }
    m_cells.emplace_back(column, std::move(text));
}

SheetSize SheetRowBuffer::finish(SheetSize atLeast)
{
    // The last line is still in the buffer, and flushing it may be what finds a second text, so
    // this precedes the check.
    flush();
    refuseUnless(!m_twoTexts, SpreadsheetRefusal::Damaged);
    const SheetSize size{std::max(m_reach.rows, atLeast.rows), std::max(m_reach.columns, atLeast.columns)};
    refuseUnless(withinSpreadsheetCaps(size.rows, size.columns), SpreadsheetLimit::Cells);
    return size;
}

// Builds two kinds of run side by side: texts for the sink, where short gaps are filled with empty
// texts, and hashes for the record of handed cells, which holds exactly the cells given, empty
// ones included.
void SheetRowBuffer::flush()
{
    if (m_cells.empty())
        return;
    // In column order; runs broken where a few cells lie empty between, so that a sparse line
    // costs its cells only.
    constexpr long long kLongestGap = 4;
    const auto byColumn = [](const auto &a, const auto &b) { return a.first < b.first; };
    if (!std::is_sorted(m_cells.begin(), m_cells.end(), byColumn)) // as the writers mostly keep them
        std::sort(m_cells.begin(), m_cells.end(), byColumn);
    std::optional<long long> first; // of the run of texts handed on
    m_run.clear();
    m_hashes.clear();
    long long heldFrom = m_cells.front().first; // the run of neighbouring cells given a text
    const auto handRun = [this, &heldFrom]() {
        if (!m_hashes.empty())
            m_handed.add(m_row, heldFrom, m_hashes);
        m_hashes.clear();
    };
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        auto &[column, text] = m_cells[i];
        const std::size_t hash = qHash(text);
        // A cell met again: the same text once more, or a second one.
        if (i + 1 < m_cells.size() && m_cells[i + 1].first == column) {
            // After sorting, repeats are neighbours. The last one is carried on; if they differ,
            // finish refuses the sheet anyway.
            m_twoTexts = m_twoTexts || m_cells[i + 1].second != text;
            continue;
        }
        // The line may have been flushed before; the earlier text is gone by then, so its hash is
        // compared instead.
        if (const std::optional<std::size_t> handed = m_handed.textHash(m_row, column))
            m_twoTexts = m_twoTexts || *handed != hash;
        // A hash's place in its run gives its column, so any gap, even of one cell, must start a
        // new run.
        if (!m_hashes.empty() && heldFrom + qsizetype(m_hashes.size()) != column)
            handRun();
        if (m_hashes.empty())
            heldFrom = column;
        m_hashes.push_back(hash);
        if (text.isEmpty()) // noted, not shown
            continue;
        // A run covering columns 2 to 4 next expects 5. Column 9 leaves four empty cells, which
        // are filled in; column 10 leaves five, so the run is handed on and a new one begins.
        if (first && column - (*first + static_cast<long long>(m_run.size())) > kLongestGap) {
            m_sink.cells(m_row, *first, m_run);
            m_run.clear();
            first = column;
        }
        if (!first)
            first = column;
        for (long long c = *first + static_cast<long long>(m_run.size()); c < column; ++c)
            m_run.emplace_back();
        m_run.push_back(std::move(text));
    }
    // Unset when the line held empty texts alone: the sink hears nothing, but the hashes are still
    // recorded.
    if (first)
        m_sink.cells(m_row, *first, m_run);
    handRun();
    m_cells.clear();
}

std::optional<std::size_t> HandedCells::hashIn(const Run *run, long long row, long long column) const
{
    // The run given is the last one that starts at or before the cell; the cell may still lie on
    // another line or past the run's end.
    if (!run || run->row != row || run->last < column)
        return std::nullopt;
    return m_hashes[run->hashesAt + std::size_t(column - run->first)];
}

std::optional<std::size_t> HandedCells::textHash(long long row, long long column) const
{
    // Lines that arrive in rising order end here, without a search.
    if (row > m_lastRow)
        return std::nullopt;
    // The largest possible end values keep a run that starts at this very column before the probe,
    // so the step back from the upper bound finds it.
    const Run probe{row, column, std::numeric_limits<long long>::max(), std::numeric_limits<std::size_t>::max()};
    if (m_backwards) {
        const auto after = m_anyOrder.upper_bound(probe);
        return hashIn(after == m_anyOrder.begin() ? nullptr : &*std::prev(after), row, column);
    }
    const auto after = std::upper_bound(m_inOrder.begin(), m_inOrder.end(), probe);
    return hashIn(after == m_inOrder.begin() ? nullptr : &*std::prev(after), row, column);
}

void HandedCells::add(long long row, long long first, std::span<const std::size_t> hashes)
{
    // The last column is inclusive: two hashes from column 3 end at 4. The offset must be taken
    // before the hashes are appended.
    const Run run{row, first, first + qsizetype(hashes.size()) - 1, m_hashes.size()};
    m_hashes.insert(m_hashes.end(), hashes.begin(), hashes.end());
    m_lastRow = std::max(m_lastRow, row);
    if (!m_backwards && (m_inOrder.empty() || m_inOrder.back() < run)) {
        m_inOrder.push_back(run);
        return;
    }
    if (!m_backwards) {
        // The first run out of order moves everything into the sorted container, for good. Until
        // then appending keeps the vector sorted, as the binary search needs.
        m_anyOrder.insert(m_inOrder.begin(), m_inOrder.end());
        m_inOrder = {};
        m_backwards = true;
    }
    m_anyOrder.insert(run);
}

NumberShape numberFormatShape(const QString &code)
{
    // The first section shows the positive numbers (and dates).
    QString plain;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            quoted = c != QLatin1Char('"');
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('[')) {
            // Elapsed time ([h], [mm], [ss]) counts; colours ([Magenta]), locales and conditions
            // do not.
            qsizetype end = code.indexOf(QLatin1Char(']'), i + 1);
            // A bracket that is never closed takes in the rest of the code.
            if (end < 0)
                end = code.size();
            const QStringView inside = QStringView(code).sliced(i + 1, end - i - 1);
            if (!inside.isEmpty() && std::all_of(inside.begin(), inside.end(), [](QChar e) {
                    return QStringLiteral("hHmMsS").contains(e);
                }))
                plain += QLatin1Char('h');
            i = end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i; // the next character is shown as it is, or fills
        } else if (c == QLatin1Char(';')) {
            break;
        } else {
            plain += c.toLower();
        }
    }
    // An "m" means minutes beside hours or seconds and months otherwise: "mm:ss" is a time,
    // "mmm/yy" a date. A code with both, such as "dd/mm/yyyy hh:mm", counts as a date.
    const bool hours = plain.contains(QLatin1Char('h')) || plain.contains(QLatin1Char('s'));
    const bool days = plain.contains(QLatin1Char('d')) || plain.contains(QLatin1Char('y'))
                      || (plain.contains(QLatin1Char('m')) && !hours);
    if (days)
        return NumberShape::Date;
    if (hours)
        return NumberShape::Time;
    if (plain.contains(QLatin1Char('%')))
        return NumberShape::Percent;
    // Codes kept with their leading zeros: a format of zeros alone, as a postal code or a
    // factory code is often typed.
    constexpr qsizetype kMostDigits = 30;
    // "00000" asks for five digits; a single "0" is an ordinary number format.
    if (plain.size() > 1 && plain.size() <= kMostDigits && plain.count(QLatin1Char('0')) == plain.size())
        return {NumberShape::Number, static_cast<int>(plain.size())};
    return NumberShape::Number;
}

// Ids not listed here count as plain numbers.
NumberShape builtinNumberFormatShape(int id)
{
    if (id == 9 || id == 10)
        return NumberShape::Percent; // "0%", "0.00%"
    if (id >= 14 && id <= 17)
        return NumberShape::Date;
    if (id == 22)
        return NumberShape::Date; // date and time
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return NumberShape::Time;
    return NumberShape::Number;
}

namespace {

QString timeOfDayText(int seconds)
{
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

QString shapedNumberText(double value, NumberShape shape, bool dates1904)
{
    // The stored value is a fraction: 0.125 is written as 12.5.
    if (shape.kind == NumberShape::Percent)
        return spreadsheetNumberText(value * 100);
    // Padding is for whole, non-negative numbers: 123 in five digits becomes 00123. Others are
    // written as usual.
    if (shape.kind == NumberShape::Number && shape.digits > 0 && value >= 0 && value < 1e15 && value == std::trunc(value))
        return spreadsheetNumberText(value).rightJustified(shape.digits, QLatin1Char('0'));
    if (shape.kind == NumberShape::Number || !std::isfinite(value) || value < 0 || value >= 2958466)
        return spreadsheetNumberText(value);
    double whole = std::floor(value);
    long long seconds = std::llround((value - whole) * 86400.0);
    // Rounding can fill up the day: 1.999999 gives 86400 seconds, which becomes day 2 at midnight.
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    // A time drops its whole days, so 1.5 shows 12:00:00. A date format on a value before the
    // first day shows the time alone, or the plain number when that is zero.
    if (shape.kind == NumberShape::Time || whole < (dates1904 ? 0 : 1))
        return seconds == 0 && shape.kind != NumberShape::Time ? spreadsheetNumberText(value)
                                                          : timeOfDayText(static_cast<int>(seconds));
    const auto days = static_cast<qint64>(whole);
    QString date;
    if (dates1904) {
        date = QDate(1904, 1, 1).addDays(days).toString(QStringLiteral("dd/MM/yyyy"));
    } else if (days == 60) {
        date = QStringLiteral("29/02/1900"); // the leap day the spreadsheet programs keep
    } else {
        // The base shifts by one day around the extra leap day: 59 is 28/02/1900 and 61 is
        // 01/03/1900.
        date = QDate(1899, 12, days < 60 ? 31 : 30).addDays(days).toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (seconds != 0)
        date += QLatin1Char(' ') + timeOfDayText(static_cast<int>(seconds));
    return date;
}

} // namespace repquib
