/*
 * Judges the kept result of each formula while a reader feeds it one sheet, and throws
 * SpreadsheetRefused for a result it does not accept. held() and formula() fill a buffer of the
 * current row, from which a formula citing only cells to its left is worked out at once; the rest
 * are queued in m_waiting. After the last cell, the reader asks citedCells() what the queue needs
 * and passes those values to finish(), which judges the queue. Every formula takes a number from
 * m_met, so that of several refused ones the earliest can be named.
 */
#include "platform/kept_result_rule.h"

#include "platform/byte_swapped_text.h"
#include "platform/spreadsheet_parse_support.h"

#include <algorithm>

namespace repquib {

namespace {

// Whether a formula can give the empty text: a text constant of no characters, the value of a
// cell (which may hold it), a join or a text function of such values, an IF, CHOOSE or IFERROR
// with such a result. A lookup, a name, a number and what the reader does not follow cannot: the
// empty text kept for them is a placeholder of a writer that does not calculate.
bool mayGiveEmptyText(const FormulaNode &node)
{
    switch (node.op) {
    case FormulaNode::Text:
        // Blanks alone count as no characters, so a constant of two spaces inside TRIM passes as
        // possibly empty.
        return node.text.trimmed().isEmpty();
    case FormulaNode::Cell:
        return true;
    // A join is empty only when all its parts are: A1&B1 may be, A1&"x" cannot.
    case FormulaNode::Join:
        return std::all_of(node.operands.begin(), node.operands.end(), mayGiveEmptyText);
    case FormulaNode::Call: {
        const QString &name = node.text;
        // The first operand, the condition or the index, is never the result and is skipped. The
        // min() keeps the start within range for a call without operands.
        if (name == QLatin1String("IF") || name == QLatin1String("CHOOSE"))
            return std::any_of(node.operands.begin() + std::min<std::ptrdiff_t>(1, std::ssize(node.operands)),
                               node.operands.end(), mayGiveEmptyText);
        if (name == QLatin1String("IFERROR"))
            return std::any_of(node.operands.begin(), node.operands.end(), mayGiveEmptyText);
        if (name == QLatin1String("CONCATENATE") || name == QLatin1String("CONCAT"))
            return std::all_of(node.operands.begin(), node.operands.end(), mayGiveEmptyText);
        static const QStringList shortening{
            QStringLiteral("LEFT"),  QStringLiteral("RIGHT"), QStringLiteral("MID"),   QStringLiteral("SUBSTITUTE"),
            QStringLiteral("TRIM"),  QStringLiteral("UPPER"), QStringLiteral("LOWER"), QStringLiteral("PROPER"),
            QStringLiteral("CLEAN"), QStringLiteral("T"),     QStringLiteral("TEXT"),  QStringLiteral("REPT"),
            QStringLiteral("REPLACE"), QStringLiteral("ASC"), QStringLiteral("DBCS")};
        // A count of characters given as the constant 0 asks for none.
        if (name == QLatin1String("LEFT") || name == QLatin1String("RIGHT") || name == QLatin1String("REPT")
            || name == QLatin1String("MID")) {
            // The count is the third operand of MID and the second of the others: LEFT("abc",0)
            // may be empty although its text is not.
            const std::size_t countAt = name == QLatin1String("MID") ? 2 : 1;
            if (countAt < node.operands.size() && node.operands[countAt].op == FormulaNode::Number
                && node.operands[countAt].number == 0)
                return true;
        }
        // Otherwise the first operand decides: LEFT(A1,3) may be empty because A1 may,
        // LEFT("abc",3) may not.
        return shortening.contains(name) && !node.operands.empty() && mayGiveEmptyText(node.operands.front());
    }
    default:
        return false;
    }
}

} // namespace

void KeptResultRule::held(long long row, long long column, const FormulaValue &value)
{
    // Only one row is buffered; a cell of another row discards the previous one.
    if (row != m_row) {
        m_row = row;
        m_line.clear();
    }
    if (m_line.empty() || m_line.back().first < column) {
        m_line.emplace_back(column, value);
        return;
    }
    // A cell arriving out of column order is put in its place, and a repeated column takes the
    // newer value. inLine() searches by halves and relies on the line being sorted without
    // duplicates.
    const auto at = std::lower_bound(m_line.begin(), m_line.end(), column,
                                     [](const auto &cell, long long c) { return cell.first < c; });
    if (at != m_line.end() && at->first == column)
        at->second = value;
    else
        m_line.insert(at, {column, value});
}

bool KeptResultRule::knownNow(const FormulaCellRef &cell, long long row, long long column) const
{
    // The strict comparison also keeps out a formula that cites its own cell. A reference that
    // names a sheet waits for finish().
    return cell.sheet.isEmpty() && cell.row == row && cell.column < column;
}

std::optional<FormulaValue> KeptResultRule::inLine(const FormulaCellRef &cell) const
{
    // A cell that was not met gives a default FormulaValue, not nullopt, so a gap in the row does
    // not stop the formula from being worked out.
    if (cell.row != m_row)
        return FormulaValue{};
    const auto at = std::lower_bound(m_line.begin(), m_line.end(), cell.column,
                                     [](const auto &held, long long c) { return held.first < c; });
    return at != m_line.end() && at->first == cell.column ? at->second : FormulaValue{};
}

FormulaValue KeptResultRule::formula(long long row, long long column, const FormulaNode &formula, FormulaValue kept,
                                     bool swappable)
{
    const std::size_t order = ++m_met;
    if (!m_firstFormula)
        m_firstFormula = std::pair{row, column};
    // One such result is enough to show that the sheet was calculated; finish() reads this flag.
    m_resultKept = m_resultKept || !(kept.kind == FormulaValue::Text && kept.text.isEmpty());
    // A number kept as a text ("12.125"), where the formula makes a number, or may and the writer
    // does not calculate (a program that does keeps a number as a number).
    if (kept.kind == FormulaValue::Text) {
        // The converted number replaces the text from here on: it is what gets compared, buffered
        // and returned.
        const FormulaMakes makes = formulaMakes(formula);
        if (makes == FormulaMakes::Number || (makes == FormulaMakes::Either && !m_book.calculatingWriter)) {
            if (const std::optional<double> number = writtenNumber(kept.text))
                kept = FormulaValue::ofNumber(*number);
        }
    }
    m_cited.clear();
    citedCellsOf(formula, m_cited);
    // A formula citing no cells passes this test too, so constants alone are judged at once.
    const bool now = std::all_of(m_cited.begin(), m_cited.end(),
                                 [&](const FormulaCellRef &cell) { return knownNow(cell, row, column); });
    if (now) {
        // When this formula opens a new row, m_row still names the old one and inLine() answers
        // with default values, which fits: nothing of the new row has been met yet.
        const HeldValues line = [this](const FormulaCellRef &cell) { return inLine(cell); };
        const std::optional<FormulaValue> made = workedOut(formula, line, m_book.dates1904);
        if (refused(order, row, column, formula, kept, swappable, made, line))
            refuseAsMet(order, row, column);
    } else {
        m_waiting.push_back({order, row, column, formula, kept, swappable});
    }
    // Formulas further right build on the kept result, not on the one worked out here.
    held(row, column, kept);
    return kept;
}

bool KeptResultRule::refused(std::size_t order, long long row, long long column, const FormulaNode &formula,
                             const FormulaValue &kept, bool swappable, const std::optional<FormulaValue> &made,
                             const HeldValues &held)
{
    // A worked-out result settles the matter, whichever program wrote the book.
    if (made) {
        if (keptAgrees(formula, *made, kept, held, m_book.dates1904))
            return false;
        // The texts differ, but swapping the kept one gives the right one: "A" (0x0041) kept as
        // 0x4100. The flag later condemns the doubtful texts in m_unshown.
        m_swappedShown = m_swappedShown
                         || (swappable && kept.kind == FormulaValue::Text && made->kind == FormulaValue::Text
                             && swappedBytes(kept.text) == made->text);
        return true;
    }
    if (!m_book.calculatingWriter)
        return true;
    const FormulaMakes makes = formulaMakes(formula);
    // formula() has already turned texts that read as numbers into numbers, so a text still here
    // is not one.
    if (makes == FormulaMakes::Number && kept.kind == FormulaValue::Text)
        return true;
    if (makes == FormulaMakes::Text && (kept.kind == FormulaValue::Number || kept.kind == FormulaValue::Boolean))
        return true;
    if (kept.kind != FormulaValue::Text)
        return false;
    if (kept.text.isEmpty())
        return !mayGiveEmptyText(formula);
    // A text equal to its own swap reads the same either way and tells nothing.
    if (!swappable || swappedBytes(kept.text) == kept.text)
        return false;
    if (showsItsBytesSwapped(kept.text)) {
        m_swappedShown = true;
        return true;
    }
    // Accepted for now, but remembered with its order: a swapped result found elsewhere on the
    // sheet makes finish() refuse it.
    m_unshown.push_back({order, row, column});
    return false;
}

void KeptResultRule::unkept(long long row, long long column)
{
    // Takes a number like any other formula, so one still waiting from before it can be named
    // instead. It does not count as a kept result.
    const std::size_t order = ++m_met;
    if (!m_firstFormula)
        m_firstFormula = std::pair{row, column};
    refuseAsMet(order, row, column);
}

void KeptResultRule::refuseAsMet(std::size_t order, long long row, long long column)
{
    // A formula met before it, still waiting for its cells, may be refused too: the first met is
    // named, at the sheet's end.
    if (m_waiting.empty())
        refuse(row, column);
    // Orders only grow, so the first one stored stays the earliest. If formula 1 waits and 2 and 3
    // are refused, 2 is stored, and finish() names 1 if that fails too.
    if (!m_refusedNow)
        m_refusedNow = std::tuple{order, row, column};
}

std::vector<FormulaCellRef> KeptResultRule::citedCells() const
{
    std::vector<FormulaCellRef> cited;
    for (const Waiting &waiting : m_waiting)
        citedCellsOf(waiting.formula, cited);
    return cited;
}

void KeptResultRule::finish(const HeldValues &held, const std::function<bool()> &bookKeepsAResult)
{
    // Comes before all other refusals and names the sheet's first formula. The book is asked last,
    // only when the sheet has formulas and none kept a result.
    if (m_firstFormula && !m_resultKept && !bookKeepsAResult())
        refuse(m_firstFormula->first, m_firstFormula->second);
    std::optional<std::tuple<std::size_t, long long, long long>> first = m_refusedNow;
    const auto refuseLater = [&first](std::size_t order, long long row, long long column) {
        // The lowest order wins: with 5 refused earlier and 3 refused now, 3 is named.
        if (!first || order < std::get<0>(*first))
            first = std::tuple{order, row, column};
    };
    for (const Waiting &waiting : m_waiting) {
        const std::optional<FormulaValue> made = workedOut(waiting.formula, held, m_book.dates1904);
        if (refused(waiting.order, waiting.row, waiting.column, waiting.formula, waiting.kept, waiting.swappable, made,
                    held))
            refuseLater(waiting.order, waiting.row, waiting.column);
    }
    // A writer that swaps does so for every text result.
    if (m_swappedShown) {
        // Must follow the loop above, since judging the waiting formulas can still set the flag
        // and add to m_unshown.
        for (const Unshown &text : m_unshown)
            refuseLater(text.order, text.row, text.column);
    }
    if (first)
        refuse(std::get<1>(*first), std::get<2>(*first));
}

void KeptResultRule::refuse(long long row, long long column) const
{
    throw SpreadsheetRefused{SpreadsheetRefusal::Formulas, m_sheetName, cellReference(row, column), {}};
}

} // namespace repquib
