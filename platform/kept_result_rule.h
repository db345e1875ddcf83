#pragma once

#include "platform/formula_expression.h"
#include "platform/formula_value.h"

#include <QString>

#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace repquib {

// What a book tells of who saved it last: a program that calculates its formulas (an .xlsx whose
// application is Excel, LibreOffice or gnumeric; an .xls with the document properties those
// programs keep), and whether its dates count from 1904.
struct KeptResultBook {
    bool calculatingWriter = false;
    bool dates1904 = false;
};

// The one rule by which both workbook readers (.xlsx and .xls) hand on a formula's kept result,
// whatever the cell keeps it as (a number, a text of its own or in the shared strings, a truth
// value, an error, an inline text): the result is handed on only
// - when the reader has worked the formula out itself (workedOut(): constants, arithmetic,
//   ROUND, DATE, copies of cells the book holds, joins and text functions of what it holds) and
//   the result agrees with it (keptAgrees()): a number a writer keeps as a text ("12.125", as
//   excelize keeps it) is that number; or
// - when the formula cannot be worked out, the book comes from a program that calculates, and
//   nothing in the book contradicts that: no text kept for a formula that makes a number, no
//   number for one that makes a text, no empty text where the formula cannot give it, no text
//   kept with the bytes of its characters swapped (as WriteExcel keeps them; a result the book
//   shows so, and every text result that is not its own swap then, or one that shows it of
//   itself), and not every formula of the book kept with the empty text (never calculated).
// Otherwise the book is refused naming the sheet and the cell (SpreadsheetRefused: Formulas; of
// those judged at the sheet's end the first met) with the advice to recalculate and save it.
// A formula is worked out as it is met when the cells it takes are of its line and met before
// it; the others wait for the sheet's end, when the reader gathers what the cells they cite
// hold (on the sheet, or on another sheet of the book), and hands them to finish().
class KeptResultRule {
public:
    KeptResultRule(QString sheetName, KeptResultBook book) : m_sheetName(std::move(sheetName)), m_book(book) {}

    // A cell of the sheet that holds something, as met (formulas' results are noted by formula()).
    void held(long long row, long long column, const FormulaValue &value);
    // A formula and the result it keeps (`swappable`: a text kept in UTF-16, which a writer may
    // have kept with its bytes swapped). Returns what the cell shows: the kept result, a number
    // kept as a text read as that number. Throws SpreadsheetRefused when it is refused at once.
    FormulaValue formula(long long row, long long column, const FormulaNode &formula, FormulaValue kept,
                         bool swappable);
    // A formula whose result the file does not hold as the sheet shows it, whatever it makes (the
    // book asks to calculate it when opened; its text is no text as stored): refused, the first
    // met of those refused named.
    void unkept(long long row, long long column);
    // The cells whose content the formulas left to the sheet's end ask for.
    std::vector<FormulaCellRef> citedCells() const;
    // At the sheet's end, with what the cited cells hold and whether a formula anywhere in the
    // book keeps a result besides the empty text (asked only when the sheet's own keep none).
    void finish(const HeldValues &held, const std::function<bool()> &bookKeepsAResult);

private:
    struct Waiting {
        std::size_t order;
        long long row;
        long long column;
        FormulaNode formula;
        FormulaValue kept;
        bool swappable;
    };
    struct Unshown { // a text result nothing of its own shows kept as written
        std::size_t order;
        long long row;
        long long column;
    };

    // Whether a formula's result is refused: worked out, it disagrees; not, the book cannot
    // vouch for it. Notes what the book shows of swapped texts.
    bool refused(std::size_t order, long long row, long long column, const FormulaNode &formula,
                 const FormulaValue &kept, bool swappable, const std::optional<FormulaValue> &made,
                 const HeldValues &held);
    bool knownNow(const FormulaCellRef &cell, long long row, long long column) const;
    std::optional<FormulaValue> inLine(const FormulaCellRef &cell) const;
    // Refused: at once, or at the sheet's end when a formula met before it still waits.
    void refuseAsMet(std::size_t order, long long row, long long column);
    [[noreturn]] void refuse(long long row, long long column) const;

    QString m_sheetName;
    KeptResultBook m_book;
    std::size_t m_met = 0;
    long long m_row = -1;
    std::vector<std::pair<long long, FormulaValue>> m_line; // the cells of line m_row met so far, by column
    std::vector<Waiting> m_waiting;
    std::optional<std::tuple<std::size_t, long long, long long>> m_refusedNow; // behind formulas still waiting
    std::vector<Unshown> m_unshown;
    std::optional<std::pair<long long, long long>> m_firstFormula;
    bool m_resultKept = false;   // by a formula of the sheet: anything but the empty text
    bool m_swappedShown = false; // a result the book shows kept with its bytes swapped
    std::vector<FormulaCellRef> m_cited; // scratch
};

} // namespace repquib
