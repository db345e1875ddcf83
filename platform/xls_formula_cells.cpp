#include "platform/xls_formula_cells.h"

#include "platform/spreadsheet_parse_support.h"

namespace repquib {

namespace {

// Option flags of a FORMULA record: the book asks the program that opens it to calculate
// the formula, so the result it keeps may be a placeholder (writers that cannot calculate
// keep 0 there).
constexpr quint16 kCalculateOnLoad = 0x0002;

quint32 anchorKey(quint16 row, quint16 column)
{
    return quint32(row) << 16 | column;
}

// Whether a formula's text result is a text as the file keeps it: no control characters but
// tabs and line breaks, no half of a surrogate pair, and not UTF-16 with its bytes swapped,
// which shows as characters that all end in a zero byte (a swapped "Ana" reads "䄀渀愀").
bool keptAsText(const QString &text)
{
    bool swapped = !text.isEmpty();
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
            swapped = false;
            continue;
        }
        swapped = swapped && (c & 0xFF) == 0;
    }
    return !swapped;
}

} // namespace

void XlsFormulaCells::formula(quint16 row, quint16 column, quint16 options, KeptResult kept, QByteArrayView tokens)
{
    m_waitingText.reset();
    m_waitingShared.reset();
    const Cell cell{row, column};
    if (options & kCalculateOnLoad)
        refuse(cell);
    const FormulaResultKind kind = m_biff8 ? xlsFormulaResultKind(tokens) : FormulaResultKind{};
    if (kept == KeptResult::Text)
        m_waitingText = WaitingText{cell, kind};
    else
        judge(cell, kind, kept);
}

void XlsFormulaCells::sharedFormula(quint16 anchorRow, quint16 anchorColumn, QByteArrayView tokens)
{
    if (!m_biff8)
        return;
    refuseUnless(m_sharedKinds.size() < kMaxSpreadsheetCells, SpreadsheetRefusal::TooLarge);
    const quint32 key = anchorKey(anchorRow, anchorColumn);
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
    if (text.isEmpty())
        judge(waiting.cell, waiting.kind, KeptResult::EmptyText);
    else if (!keptAsText(text))
        refuse(waiting.cell);
    return std::pair{waiting.cell.row, waiting.cell.column};
}

void XlsFormulaCells::judge(Cell cell, const FormulaResultKind &kind, KeptResult kept)
{
    FormulaResultKind made = kind;
    if (kind.kind == FormulaResultKind::SharedFrom) {
        const quint32 key = anchorKey(kind.anchorRow, kind.anchorColumn);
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

void XlsFormulaCells::refuse(Cell cell) const
{
    throw SpreadsheetRefused{SpreadsheetRefusal::Formulas, m_sheetName, cellReference(cell.row, cell.column), {}};
}

} // namespace repquib
