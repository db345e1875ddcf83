#pragma once

#include "platform/xls_formula_result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace repquib {

// What a FORMULA record keeps as its formula's last result.
enum class KeptResult {
    Number,
    Text, // in the STRING record that follows
    EmptyText,
    Other, // a truth value, an error
};

// A formula's text result as its STRING record keeps it.
struct KeptText {
    QString text;
    bool wide = false;  // in UTF-16 (BIFF8), where a writer may have swapped the bytes of each character
    bool whole = true;  // the record holds the characters it counts and nothing besides
};

// What a cell of the sheet holds, asked at the sheet's end: its text as read (the empty text
// included), whether it is a formula's result, and what it is: a number (then its value), a text,
// or a truth value or an error.
struct HeldText {
    QString text;
    bool formulaResult = false;
    enum Kind { Text, Number, Other } kind = Text;
    double number = 0;
};
// Nothing for a cell that holds nothing.
using HeldTexts = std::function<std::optional<HeldText>(FormulaCell)>;

// Whether the formulas of a worksheet keep the results the sheet shows, judged as the reader
// meets their records and at the sheet's end. A result is refused, naming the sheet and the cell
// (SpreadsheetRefused: Formulas; the first met of those judged at the end), when:
// - the formula asks to be calculated when the book is opened (writers that cannot calculate
//   keep 0 there);
// - the file keeps a number where the formula's last operation makes a text;
// - the file keeps the empty text where the formula cannot give it (xlsFormulaResultKind()):
//   a result made by the formula's own operations is read, one passed on from cells of the
//   sheet when those cells hold what gives it, and any other is a placeholder of a writer that
//   cannot calculate (xlwt keeps the empty text for a cell of another sheet or a lookup);
// - the text it keeps is no text as stored: control characters, halves of surrogate pairs, a
//   record that holds more or fewer characters than it counts (WriteExcel counts an emoji as one);
// - the text differs from the one its tokens make, when made of text constants alone, or from
//   the one the cell it copies holds;
// - the text is kept in UTF-16 and the file does not show it kept as written.
//   Spreadsheet::WriteExcel keeps a text result beyond Latin-1 with the bytes of each character
//   swapped ("李明" reads "乧๦", "€" "갠", "S" handed as a string of characters "匀"), which
//   one character alone or a swap into the same script cannot tell. A result of constants or a copy
//   the sheet can compare shows it; and a book whose writer swaps does so for every text result,
//   so the others of the sheet follow what those show: swapped, every such result is refused;
//   kept as written, each is read. A text that shows of itself that it was kept swapped (its
//   bytes are not spread as words', or its swap reads as words and it does not) is refused
//   whoever saved the book last: another program that saves such a book again keeps the results
//   as they were. Where nothing shows either, a result is read when the book names who saved it
//   (the WRITEACCESS record, which Excel, LibreOffice, gnumeric and the others write and
//   WriteExcel leaves out); any other is refused.
// And a book whose formulas all keep the empty text, none a number, a text, a truth value or an
// error, was never calculated (xlwt keeps the empty text for every result): its first formula is
// refused. BIFF5 formulas are judged by their options and results alone.
class XlsFormulaCells {
public:
    XlsFormulaCells(bool biff8, QString sheetName, bool writerNamed)
        : m_biff8(biff8), m_writerNamed(writerNamed), m_sheetName(std::move(sheetName))
    {
    }

    // A FORMULA record of the cell: its option flags, what it keeps, its tokens.
    void formula(quint16 row, quint16 column, quint16 options, KeptResult kept, QByteArrayView tokens);
    // A formula shared by a range of cells, or an array formula (SHRFMLA, ARRAY), anchored at the
    // range's first cell: it follows that cell's FORMULA record.
    void sharedFormula(quint16 anchorRow, quint16 anchorColumn, QByteArrayView tokens);
    // The text of the STRING record that follows the last formula, which waits for it.
    void textResult(const KeptText &kept);
    // The cells of the sheet whose content the judging left to the sheet's end asks for.
    std::vector<FormulaCell> citedCells() const;
    // At the sheet's end, with whether a formula anywhere in the book keeps a result (asked only
    // when the sheet's own formulas keep none but the empty text) and what the cited cells hold.
    void finish(const std::function<bool()> &bookKeepsAResult, const HeldTexts &held);

private:
    using Cell = FormulaCell;

    std::optional<FormulaResultKind> made(Cell cell, const FormulaResultKind &kind) const;
    void emptyResult(Cell cell, const FormulaResultKind &kind);
    void judge(Cell cell, const FormulaResultKind &kind, KeptResult kept);
    [[noreturn]] void refuse(Cell cell) const;

    bool m_biff8;
    bool m_writerNamed;
    QString m_sheetName;
    quint32 m_formulas = 0; // met so far: the order of a check left to the end
    struct WaitingText {
        Cell cell;
        FormulaResultKind kind;
    };
    std::optional<WaitingText> m_waitingText; // a formula whose text follows in a STRING record
    QHash<quint32, QByteArray> m_sharedTokens; // by anchor: the shared formula's tokens
    struct WaitingShared {
        Cell cell;
        quint32 anchor;
        KeptResult kept;
    };
    std::optional<WaitingShared> m_waitingShared; // a result kept by a formula shared from a range not yet met
    std::optional<Cell> m_firstFormula;
    bool m_resultKept = false; // by a formula of the sheet: anything but the empty text

    // Checks left to the sheet's end, in the order their formulas were met.
    struct EmptyCheck { // the empty text passed on from cells
        quint32 order;
        Cell cell;
        std::vector<EmptyWay> ways;
    };
    struct CopyCheck { // a text result of the value of a cell of the sheet
        quint32 order;
        Cell cell;
        Cell copied;
        QString text;
        bool wide;
    };
    struct UnshownText { // a text result in UTF-16 that nothing of its own shows kept as written
        quint32 order;
        Cell cell;
        bool sameSwapped;  // its swap is the same text
        bool showsSwapped; // of itself (showsItsBytesSwapped())
    };
    std::vector<EmptyCheck> m_emptyChecks;
    std::vector<CopyCheck> m_copyChecks;
    std::vector<UnshownText> m_unshownTexts;
    bool m_swappedShown = false; // a text result the book shows kept swapped
    bool m_writtenShown = false; // one it shows kept as written
};

} // namespace repquib
