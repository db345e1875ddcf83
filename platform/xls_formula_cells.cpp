#include "platform/xls_formula_cells.h"

#include "platform/byte_swapped_text.h"
#include "platform/spreadsheet_parse_support.h"

#include <algorithm>

namespace repquib {

namespace {

// Option flags of a FORMULA record: the book asks the program that opens it to calculate
// the formula, so the result it keeps may be a placeholder (writers that cannot calculate
// keep 0 there).
constexpr quint16 kCalculateOnLoad = 0x0002;

quint32 cellKey(quint16 row, quint16 column)
{
    return quint32(row) << 16 | column;
}

quint32 cellKey(FormulaCell cell)
{
    return cellKey(cell.row, cell.column);
}

// Whether a formula's text result is a text as the file keeps it: no control characters but
// tabs and line breaks, no half of a surrogate pair, and not UTF-16 with its bytes swapped.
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
    return !bytesSwapped(text);
}

} // namespace

void XlsFormulaCells::formula(quint16 row, quint16 column, quint16 options, KeptResult kept, QByteArrayView tokens)
{
    m_waitingText.reset();
    m_waitingShared.reset();
    const Cell cell{row, column};
    if (!m_firstFormula)
        m_firstFormula = cell;
    if (options & kCalculateOnLoad)
        refuse(cell);
    const FormulaResultKind kind = m_biff8 ? xlsFormulaResultKind(tokens) : FormulaResultKind{};
    if (kept == KeptResult::Text) {
        m_waitingText = WaitingText{cell, kind};
        return;
    }
    if (kept == KeptResult::EmptyText)
        emptyResult(cell, kind);
    else
        m_resultKept = true;
    judge(cell, kind, kept);
}

void XlsFormulaCells::sharedFormula(quint16 anchorRow, quint16 anchorColumn, QByteArrayView tokens)
{
    if (!m_biff8)
        return;
    refuseUnless(m_sharedKinds.size() < kMaxSpreadsheetCells, SpreadsheetRefusal::TooLarge);
    const quint32 key = cellKey(anchorRow, anchorColumn);
    const FormulaResultKind kind = xlsFormulaResultKind(tokens);
    m_sharedKinds.insert(key, kind);
    if (m_waitingShared && m_waitingShared->anchor == key) {
        const WaitingShared waiting = *m_waitingShared;
        m_waitingShared.reset();
        judge(waiting.cell, kind, waiting.kept);
    }
}

std::pair<quint16, quint16> XlsFormulaCells::textResult(const QString &text)
{
    const WaitingText waiting = *m_waitingText;
    m_waitingText.reset();
    if (text.isEmpty()) {
        emptyResult(waiting.cell, waiting.kind);
        judge(waiting.cell, waiting.kind, KeptResult::EmptyText);
    } else if (!keptAsText(text)) {
        refuse(waiting.cell);
    } else {
        m_resultKept = true;
    }
    return std::pair{waiting.cell.row, waiting.cell.column};
}

void XlsFormulaCells::emptyText(quint16 row, quint16 column)
{
    m_emptyTexts.push_back(cellKey(row, column));
}

void XlsFormulaCells::emptyResult(Cell cell, const FormulaResultKind &kind)
{
    emptyText(cell.row, cell.column);
    if (kind.copiedCell)
        m_emptyCopies.push_back({cell, *kind.copiedCell});
}

void XlsFormulaCells::judge(Cell cell, const FormulaResultKind &kind, KeptResult kept)
{
    FormulaResultKind made = kind;
    if (kind.kind == FormulaResultKind::SharedFrom) {
        const quint32 key = cellKey(kind.anchor);
        const auto shared = m_sharedKinds.constFind(key);
        if (shared == m_sharedKinds.constEnd()) {
            m_waitingShared = WaitingShared{cell, key, kept};
            return;
        }
        made = *shared;
    }
    if ((kept == KeptResult::Number && made.kind == FormulaResultKind::Text)
        || (kept == KeptResult::EmptyText && made.neverEmptyText))
        refuse(cell);
}

void XlsFormulaCells::finish(const std::function<bool()> &bookKeepsAResult)
{
    if (m_firstFormula && !m_resultKept && !bookKeepsAResult())
        refuse(*m_firstFormula);
    if (m_emptyCopies.empty())
        return;
    // A cell that holds nothing shows 0 through a formula that gives its value, a number or a
    // text as it is: only the empty text gives the empty text.
    std::sort(m_emptyTexts.begin(), m_emptyTexts.end());
    for (const Copy &copy : m_emptyCopies) {
        if (!std::binary_search(m_emptyTexts.begin(), m_emptyTexts.end(), cellKey(copy.copied)))
            refuse(copy.cell);
    }
}

void XlsFormulaCells::refuse(Cell cell) const
{
    throw SpreadsheetRefused{SpreadsheetRefusal::Formulas, m_sheetName, cellReference(cell.row, cell.column), {}};
}

} // namespace repquib
