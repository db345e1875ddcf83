#pragma once

#include "platform/xls_formula_result.h"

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

// Whether the formulas of a worksheet keep the results the sheet shows, judged as the reader
// meets their records and at the sheet's end. A result is refused, naming the sheet and the cell
// (SpreadsheetRefused: Formulas), when the formula asks to be calculated when the book is opened
// (writers that cannot calculate keep 0 there); when the file keeps a number or the empty text
// where the formula's last operation cannot make one (placeholders of writers that cannot
// calculate and do not ask for it); when the text it keeps is no text as stored (control
// characters, halves of surrogate pairs) or UTF-16 with its bytes swapped (as
// Spreadsheet::WriteExcel keeps a result beyond ASCII); when it keeps the empty text as the value
// of a cell of the sheet that holds no empty text. And a book whose formulas all keep the empty
// text, none a number, a text, a truth value or an error, was never calculated (xlwt keeps the
// empty text for every result): its first formula is refused. BIFF5 formulas are judged by their
// options and results alone.
class XlsFormulaCells {
public:
    XlsFormulaCells(bool biff8, QString sheetName) : m_biff8(biff8), m_sheetName(std::move(sheetName)) {}

    // A FORMULA record of the cell: its option flags, what it keeps, its tokens.
    void formula(quint16 row, quint16 column, quint16 options, KeptResult kept, QByteArrayView tokens);
    // A formula shared by a range of cells, or an array formula (SHRFMLA, ARRAY), anchored at the
    // range's first cell: it follows that cell's FORMULA record.
    void sharedFormula(quint16 anchorRow, quint16 anchorColumn, QByteArrayView tokens);
    // Whether a formula waits for its text in a STRING record.
    bool waitsForText() const { return m_waitingText.has_value(); }
    // The text of that STRING record: the cell (row, column) of the formula whose result it is.
    std::pair<quint16, quint16> textResult(const QString &text);
    // A cell that holds a text of no characters.
    void emptyText(quint16 row, quint16 column);
    // At the sheet's end, with whether a formula anywhere in the book keeps a result (asked only
    // when the sheet's own formulas keep none but the empty text).
    void finish(const std::function<bool()> &bookKeepsAResult);

private:
    using Cell = FormulaCell;

    void emptyResult(Cell cell, const FormulaResultKind &kind);
    void judge(Cell cell, const FormulaResultKind &kind, KeptResult kept);
    [[noreturn]] void refuse(Cell cell) const;

    bool m_biff8;
    QString m_sheetName;
    struct WaitingText {
        Cell cell;
        FormulaResultKind kind;
    };
    std::optional<WaitingText> m_waitingText; // a formula whose text follows in a STRING record
    QHash<quint32, FormulaResultKind> m_sharedKinds; // by anchor: what the shared formula makes
    struct WaitingShared {
        Cell cell;
        quint32 anchor;
        KeptResult kept;
    };
    std::optional<WaitingShared> m_waitingShared; // a result kept by a formula shared from a range not yet met
    std::optional<Cell> m_firstFormula;
    bool m_resultKept = false; // by a formula of the sheet: anything but the empty text
    struct Copy {
        Cell cell;
        Cell copied;
    };
    std::vector<Copy> m_emptyCopies;  // formulas giving a cell's value that keep the empty text
    std::vector<quint32> m_emptyTexts; // the cells that hold the empty text, by cellKey()
};

} // namespace repquib
