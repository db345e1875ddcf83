#pragma once

#include "platform/xlsx_formula_result.h"

#include <QString>

#include <functional>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace repquib {

// What a cell of the sheet holds, asked at the sheet's end: its text as read, whether it is a
// formula's result, and whether it holds a number (its text then the number as shown).
struct XlsxHeldCell {
    QString text;
    bool formulaResult = false;
    bool number = false;
};
// Nothing for a cell that holds nothing.
using XlsxHeldCells = std::function<std::optional<XlsxHeldCell>(XlsxCellAt)>;

// Whether the text results an .xlsx sheet's formulas keep (t="str") are the ones the sheet
// shows, judged as the cells are read and at the sheet's end. A result is refused, naming the
// sheet and the cell (SpreadsheetRefused: Formulas; of those judged at the end the first met),
// when:
// - the formula makes a number and the text is none as the file writes numbers (a writer that
//   keeps a number result as a text, as excelize does, keeps "12.125"); one that is is read as
//   that number, never as the text, whose dot the sheet's readers would take for a thousands
//   mark;
// - the text differs from the one the formula makes, when made of text constants alone, or from
//   the one the cell it copies holds, or from the one it makes of cells of the sheet that hold
//   texts and of constants (XlsxTextMaking; excelize, writing a formula into a cell that held a
//   text, keeps the index of that text in the shared strings as the formula's result);
// - nothing the formula makes can be compared, and the text is kept as a writer that swaps the
//   two bytes of each character keeps it (WriteExcel's results, which another program may have
//   saved again as they were): its bytes swapped read as words and it does not, or the sheet
//   shows another result kept so (byte_swapped_text.h).
class XlsxFormulaCells {
public:
    explicit XlsxFormulaCells(QString sheetName) : m_sheetName(std::move(sheetName)) {}

    // A formula's result kept as a text: the number the cell shows, when it is one.
    std::optional<double> textResult(XlsxCellAt cell, const XlsxFormulaResult &result, const QString &text);
    // The cells whose content the judging left to the sheet's end asks for.
    std::vector<XlsxCellAt> citedCells() const;
    void finish(const XlsxHeldCells &held);

private:
    [[noreturn]] void refuse(XlsxCellAt cell) const;

    QString m_sheetName;
    std::size_t m_met = 0; // results judged so far: the order of a check left to the end
    struct CopyCheck {
        std::size_t order;
        XlsxCellAt cell;
        XlsxCellAt copied;
        QString text;
    };
    struct MadeCheck { // a text result the formula makes of cells of the sheet and constants
        std::size_t order;
        XlsxCellAt cell;
        XlsxTextMaking making;
        QString text;
    };
    struct UnshownText { // a text result nothing of its own shows kept as written
        std::size_t order;
        XlsxCellAt cell;
    };
    std::vector<CopyCheck> m_copyChecks;
    std::vector<MadeCheck> m_madeChecks;
    std::vector<UnshownText> m_unshownTexts;
    bool m_swappedShown = false; // a result the sheet shows kept with its bytes swapped
};

} // namespace repquib
