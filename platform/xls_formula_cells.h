#pragma once

#include "platform/kept_result_rule.h"
#include "platform/xls_formula_result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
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

// The formulas of an .xls worksheet as its records bring them, handed to the one rule of kept
// results (KeptResultRule) once each is whole: its FORMULA record, the tokens of the range it
// shares (SHRFMLA, ARRAY, which follow the range's first cell) and the text of its result (STRING,
// which follows last). Refused at once, naming the sheet and the cell (SpreadsheetRefused:
// Formulas): a formula that asks to be calculated when the book is opened (writers that cannot
// calculate keep 0 there), and a text result that is no text as stored (control characters,
// halves of surrogate pairs, a record that holds more or fewer characters than it counts:
// WriteExcel counts an emoji as one). BIFF5 formulas are judged by what they keep alone.
class XlsFormulaCells {
public:
    // `shown` hands on what a formula's cell shows, once judged.
    using Shown = std::function<void(FormulaCell cell, quint16 xf, const FormulaValue &value)>;

    XlsFormulaCells(bool biff8, QString sheetName, KeptResultBook book, std::vector<QString> sheets, Shown shown)
        : m_biff8(biff8), m_rule(std::move(sheetName), book), m_sheets(std::move(sheets)),
          m_shown(std::move(shown))
    {
    }

    // A cell of the sheet that holds something, as met.
    void held(FormulaCell cell, const FormulaValue &value);
    // A FORMULA record of the cell: its format, its option flags, what it keeps (a number, a
    // truth value or an error as its value), its tokens.
    void formula(FormulaCell cell, quint16 xf, quint16 options, KeptResult kept, const FormulaValue &value,
                 QByteArrayView tokens);
    // A formula shared by a range of cells, or an array formula (SHRFMLA, ARRAY), anchored at the
    // range's first cell.
    void sharedFormula(FormulaCell anchor, QByteArrayView tokens);
    // The text of the STRING record that follows the last formula.
    void textResult(const KeptText &kept);
    // Ends the formula met last, whatever of it is still to come: every record but those that
    // belong to a formula calls this first.
    void settle();
    std::vector<FormulaCellRef> citedCells() const { return m_rule.citedCells(); }
    void finish(const HeldValues &held, const std::function<bool()> &bookKeepsAResult);

private:
    struct Pending {
        FormulaCell cell;
        quint16 xf = 0;
        std::optional<FormulaValue> kept; // nothing while its STRING record is to come
        bool wide = false;
        XlsFormula formula;
    };
    void judgeWhenWhole();
    void judge(Pending pending);

    bool m_biff8;
    KeptResultRule m_rule;
    std::vector<QString> m_sheets;
    Shown m_shown;
    QHash<quint32, QByteArray> m_sharedTokens; // by anchor: the shared formula's tokens
    std::optional<Pending> m_pending;
};

} // namespace repquib
