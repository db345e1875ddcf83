#pragma once

#include "platform/sheet_rows.h"
#include "platform/spreadsheet_wire.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace repquib {

// What the workbook parsers of the reader program share.

// Throws SpreadsheetRefused for that reason when the condition does not hold.
void refuseUnless(bool condition, SpreadsheetRefusal why);
// Throws SpreadsheetRefused (TooLarge, naming the limit) when the sheet passes it.
void refuseUnless(bool condition, SpreadsheetLimit limit);

// Little-endian numbers of a binary file; a number that lies past the end is damage.
quint16 u16At(QByteArrayView bytes, qsizetype at);
quint32 u32At(QByteArrayView bytes, qsizetype at);

// A cell's name as the spreadsheet programs show it: "B2" for line 1, column 1 (from 0).
QString cellReference(long long row, long long column);

// The cells of a sheet handed on so far, as runs of neighbouring cells of a line with a hash of
// each one's text: kept in a list while the lines come in order, in a tree once a line comes back.
class HandedCells {
public:
    // The hash of the text handed on for the cell; nothing for a cell not handed on.
    std::optional<std::size_t> textHash(long long row, long long column) const;
    // Cells from `first` on, one for each hash.
    void add(long long row, long long first, std::span<const std::size_t> hashes);

private:
    struct Run {
        long long row;
        long long first;
        long long last;
        std::size_t hashesAt; // where its cells' hashes begin
        friend auto operator<=>(const Run &, const Run &) = default;
    };
    std::optional<std::size_t> hashIn(const Run *run, long long row, long long column) const;

    std::vector<Run> m_inOrder;
    std::set<Run> m_anyOrder; // once a line came back
    bool m_backwards = false;
    long long m_lastRow = -1;
    std::vector<std::size_t> m_hashes;
};

// The cells of the line a parser is on, handed to the sink in runs when it goes on to another
// line. Only cells that hold something show: an empty one neither shows nor makes the sheet
// larger, though a cell given the empty text has that text. Throws SpreadsheetRefused: TooLarge
// as soon as a cell lies beyond the caps; Damaged for a text that holds a NUL, and at the end
// for a cell given two texts, the empty text and another among them (a line may come back, and
// some writers write a cell again with the same text; records that cross do not).
class SheetRowBuffer {
public:
    explicit SheetRowBuffer(SheetRowSink &sink) : m_sink(sink) {}

    void put(long long row, long long column, QString text);
    // Hands on the last line; the size the cells reach, or the size given when it is larger.
    SheetSize finish(SheetSize atLeast = {});

private:
    void flush();

    SheetRowSink &m_sink;
    long long m_row = -1;
    std::vector<std::pair<long long, QString>> m_cells; // of the line m_row, as met
    std::vector<QString> m_run;
    SheetSize m_reach;
    HandedCells m_handed;
    std::vector<std::size_t> m_hashes; // of the texts of the run handed on
    bool m_twoTexts = false;          // a cell given two
};

// Reads a whole sheet into its grid at once (the parsers' tests and fuzz harnesses): `read`
// hands the rows to the sink it is given and returns the sheet's size.
template <typename Read>
SpreadsheetGrid wholeSheet(Read read)
{
    class Gather : public SheetRowSink {
    public:
        void cells(long long row, long long firstColumn, std::span<const QString> texts) override
        {
            refuseUnless(grid.add(row, firstColumn, texts), SpreadsheetRefusal::TooLarge);
        }
        SheetGridBuilder grid;
    } gather;
    const SheetSize size = read(static_cast<SheetRowSink &>(gather));
    std::optional<SpreadsheetGrid> grid = gather.grid.finish(size.rows, size.columns);
    refuseUnless(grid.has_value(), SpreadsheetRefusal::TooLarge);
    return *std::move(grid);
}

// How a number format shows a number: as a number, a percentage (the number times 100), a
// date (with its time when the value has one) or a time of day; a number with at least so
// many digits, when the format writes them as zeros ("00000" shows 123 as 00123).
struct NumberShape {
    enum Kind { Number, Percent, Date, Time };
    constexpr NumberShape(Kind kind = Number, int digits = 0) : kind(kind), digits(digits) {}
    friend constexpr bool operator==(const NumberShape &, const NumberShape &) = default;

    Kind kind;
    int digits; // Number: the least count of digits of a whole number; 0 for none
};

// The shape of a number format code ("dd/mm/yyyy", "#,##0.00", "0.0%", "[$-416]d mmm yy;@"):
// a code that shows days, months or years is a date, one that shows only hours, minutes or
// seconds a time, one with a per cent sign a percentage, one of zeros alone ("00000") a whole
// number with its leading zeros. Quoted texts, escaped characters and bracketed colours or
// locales are not looked at.
NumberShape numberFormatShape(const QString &code);
// The shape of a format the spreadsheet programs know by number alone (9 and 10, 14 to 22,
// 45 to 47).
NumberShape builtinNumberFormatShape(int id);

// The text of a cell holding a number in that shape: "12,5" for a number; "00123" for 123
// shown with five digits; "15" for 0,15 as a percentage; "30/05/2026" for a date,
// "30/05/2026 14:30:00" when it has a time; "14:30:00" for a time. Serial dates count
// days from 1900 (with the leap day 29/02/1900 that the spreadsheet programs keep) or,
// for workbooks that say so, from 1904. A date before the first day is shown as a number.
QString shapedNumberText(double value, NumberShape shape, bool dates1904);

} // namespace repquib
