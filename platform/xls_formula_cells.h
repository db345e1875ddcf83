#pragma once

#include "platform/xls_formula_result.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>
#include <utility>

namespace repquib {

// What a FORMULA record keeps as its formula's last result.
enum class KeptResult {
    Number,
    Text, // in the STRING record that follows
    EmptyText,
    Other, // a truth value, an error
};

// Whether the formulas of a worksheet keep the results the sheet shows, judged as the reader
// meets their records. A result is refused, naming the sheet and the cell (SpreadsheetRefused:
// Formulas), when the formula asks to be calculated when the book is opened (writers that cannot
// calculate keep 0 there); when the file keeps a number or the empty text where the formula's
// last operation cannot make one (placeholders of writers that cannot calculate and do not ask
// for it); or when the text it keeps is no text as stored: UTF-16 with its bytes swapped (as
// Spreadsheet::WriteExcel keeps a result with accents), control characters, halves of
// surrogate pairs. BIFF5 formulas are judged by their options and texts alone.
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

private:
    struct Cell {
        quint16 row;
        quint16 column;
    };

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
};

} // namespace repquib
