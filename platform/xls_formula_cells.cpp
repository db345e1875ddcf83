#include "platform/xls_formula_cells.h"

#include "platform/spreadsheet_parse_support.h"

namespace repquib {

namespace {

// Option flags of a FORMULA record: the book asks the program that opens it to calculate
// the formula, so the result it keeps may be a placeholder (writers that cannot calculate
// keep 0 there).
constexpr quint16 kCalculateOnLoad = 0x0002;

quint32 cellKey(FormulaCell cell)
{
    return quint32(cell.row) << 16 | cell.column;
}

// Whether a formula's text result is a text as the file keeps it: no control characters but
// tabs and line breaks, and no half of a surrogate pair.
bool keptAsText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (QChar::isLowSurrogate(c))
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 == text.size() || !text[i + 1].isLowSurrogate())
                return false;
            ++i;
        }
    }
    return true;
}

} // namespace

void XlsFormulaCells::held(FormulaCell cell, const FormulaValue &value)
{
    m_rule.held(cell.row, cell.column, value);
}

void XlsFormulaCells::formula(FormulaCell cell, quint16 xf, quint16 options, KeptResult kept,
                              const FormulaValue &value, QByteArrayView tokens)
{
    settle();
    if (options & kCalculateOnLoad) {
        m_rule.unkept(cell.row, cell.column);
        return;
    }
    Pending pending{cell, xf, std::nullopt, false, {}};
    if (kept == KeptResult::EmptyText)
        pending.kept = FormulaValue::ofText({});
    else if (kept != KeptResult::Text)
        pending.kept = value;
    if (m_biff8) {
        pending.formula = xlsFormula(tokens, cell, m_sheets);
        if (pending.formula.sharedFrom) {
            const auto shared = m_sharedTokens.constFind(cellKey(*pending.formula.sharedFrom));
            if (shared != m_sharedTokens.constEnd()) {
                pending.formula = xlsFormula(*shared, cell, m_sheets);
                pending.formula.sharedFrom.reset();
            }
        }
    }
    m_pending = std::move(pending);
    judgeWhenWhole();
}

void XlsFormulaCells::sharedFormula(FormulaCell anchor, QByteArrayView tokens)
{
    if (!m_biff8)
        return;
    refuseUnless(m_sharedTokens.size() < kMaxSpreadsheetCells, SpreadsheetLimit::Cells);
    m_sharedTokens.insert(cellKey(anchor), tokens.toByteArray());
    if (m_pending && m_pending->formula.sharedFrom && cellKey(*m_pending->formula.sharedFrom) == cellKey(anchor)) {
        m_pending->formula = xlsFormula(tokens, m_pending->cell, m_sheets);
        m_pending->formula.sharedFrom.reset();
        judgeWhenWhole();
    }
}

void XlsFormulaCells::textResult(const KeptText &kept)
{
    if (!m_pending || m_pending->kept)
        return; // a STRING record that follows no formula's text result
    if (!kept.whole || (!kept.text.isEmpty() && !keptAsText(kept.text))) {
        m_rule.unkept(m_pending->cell.row, m_pending->cell.column);
        m_pending.reset();
        return;
    }
    m_pending->kept = FormulaValue::ofText(kept.text);
    m_pending->wide = kept.wide;
    judgeWhenWhole();
}

void XlsFormulaCells::settle()
{
    if (!m_pending)
        return;
    Pending pending = std::move(*m_pending);
    m_pending.reset();
    if (!pending.kept) { // a text result whose STRING record never came: the file does not hold it
        m_rule.unkept(pending.cell.row, pending.cell.column);
        return;
    }
    judge(std::move(pending));
}

void XlsFormulaCells::judgeWhenWhole()
{
    if (m_pending && m_pending->kept && !m_pending->formula.sharedFrom)
        settle();
}

void XlsFormulaCells::judge(Pending pending)
{
    // A formula shared from a range whose tokens never came cannot be worked out.
    if (pending.formula.sharedFrom)
        pending.formula.node = FormulaNode::unknown();
    // BIFF8 keeps a text in UTF-16 or in one byte a character; a writer that swaps keeps UTF-16.
    const FormulaValue shown =
        m_rule.formula(pending.cell.row, pending.cell.column, pending.formula.node, *pending.kept, pending.wide);
    m_shown(pending.cell, pending.xf, shown);
}

void XlsFormulaCells::finish(const HeldValues &held, const std::function<bool()> &bookKeepsAResult)
{
    settle();
    m_rule.finish(held, bookKeepsAResult);
}

} // namespace repquib
