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

// A comparison's operand as the sheet holds it: nothing (a cell that holds nothing), a number
// or a text; a truth value or an error it does not weigh.
struct Operand {
    enum Kind { Nothing, Number, Text } kind = Nothing;
    double number = 0;
    QString text;
};

std::optional<Operand> operandOf(const WeighedOperand &weighed, const HeldTexts &held)
{
    if (weighed.number)
        return Operand{Operand::Number, *weighed.number, {}};
    if (weighed.text)
        return Operand{Operand::Text, 0, *weighed.text};
    if (!weighed.cell)
        return std::nullopt;
    const std::optional<HeldText> content = held(*weighed.cell);
    if (!content)
        return Operand{};
    switch (content->kind) {
    case HeldText::Number: return Operand{Operand::Number, content->number, {}};
    case HeldText::Text: return Operand{Operand::Text, 0, content->text};
    case HeldText::Other: return std::nullopt;
    }
    return std::nullopt;
}

// How the spreadsheet programs compare two values: a cell that holds nothing as 0 beside a
// number and as the empty text beside a text, every number before every text, texts whatever
// their case. Nothing for what this reader does not weigh (the order of two texts, which
// follows the language's collation).
std::optional<bool> weighed(const Weighing &weighing, const HeldTexts &held)
{
    std::optional<Operand> left = operandOf(weighing.left, held);
    std::optional<Operand> right = operandOf(weighing.right, held);
    if (!left || !right)
        return std::nullopt;
    if (left->kind == Operand::Nothing)
        left->kind = right->kind == Operand::Text ? Operand::Text : Operand::Number;
    if (right->kind == Operand::Nothing)
        right->kind = left->kind == Operand::Text ? Operand::Text : Operand::Number;
    int order = 0; // below 0: left first
    if (left->kind != right->kind) {
        order = left->kind == Operand::Number ? -1 : 1;
    } else if (left->kind == Operand::Number) {
        order = left->number < right->number ? -1 : left->number > right->number ? 1 : 0;
    } else {
        order = left->text.compare(right->text, Qt::CaseInsensitive) == 0 ? 0 : 2; // 2: unlike, order unknown
        if (order == 2 && weighing.comparison != 0x0B && weighing.comparison != 0x0E)
            return std::nullopt;
    }
    switch (weighing.comparison) {
    case 0x09: return order < 0;
    case 0x0A: return order <= 0;
    case 0x0B: return order == 0;
    case 0x0C: return order >= 0;
    case 0x0D: return order > 0;
    case 0x0E: return order != 0;
    default: return std::nullopt;
    }
}

// Whether a cell holds what a way to the empty text needs of it, or a condition comes out as
// the way needs.
bool givesEmptyText(const EmptyThrough &through, const HeldTexts &held)
{
    if (through.weighing)
        return weighed(*through.weighing, held) == through.weighing->holds;
    const std::optional<HeldText> content = held(through.cell);
    if (through.emptyTextOnly)
        return content && content->text.isEmpty();
    return !content || content->text.trimmed().isEmpty();
}

} // namespace

void XlsFormulaCells::formula(quint16 row, quint16 column, quint16 options, KeptResult kept, QByteArrayView tokens)
{
    m_waitingText.reset();
    m_waitingShared.reset();
    ++m_formulas;
    const Cell cell{row, column};
    if (!m_firstFormula)
        m_firstFormula = cell;
    if (options & kCalculateOnLoad)
        refuse(cell);
    const FormulaResultKind kind = m_biff8 ? xlsFormulaResultKind(tokens, cell) : FormulaResultKind{};
    if (kept == KeptResult::Text) {
        m_waitingText = WaitingText{cell, kind};
        return;
    }
    if (kept != KeptResult::EmptyText)
        m_resultKept = true;
    judge(cell, kind, kept);
}

void XlsFormulaCells::sharedFormula(quint16 anchorRow, quint16 anchorColumn, QByteArrayView tokens)
{
    if (!m_biff8)
        return;
    refuseUnless(m_sharedTokens.size() < kMaxSpreadsheetCells, SpreadsheetRefusal::TooLarge);
    const quint32 key = cellKey(anchorRow, anchorColumn);
    m_sharedTokens.insert(key, tokens.toByteArray());
    if (m_waitingShared && m_waitingShared->anchor == key) {
        const WaitingShared waiting = *m_waitingShared;
        m_waitingShared.reset();
        judge(waiting.cell, xlsFormulaResultKind(tokens, waiting.cell), waiting.kept);
    }
}

std::optional<FormulaResultKind> XlsFormulaCells::made(Cell cell, const FormulaResultKind &kind) const
{
    if (kind.kind != FormulaResultKind::SharedFrom)
        return kind;
    const auto shared = m_sharedTokens.constFind(cellKey(kind.anchor));
    if (shared == m_sharedTokens.constEnd())
        return std::nullopt;
    return xlsFormulaResultKind(*shared, cell);
}

void XlsFormulaCells::textResult(const KeptText &kept)
{
    const WaitingText waiting = *m_waitingText;
    m_waitingText.reset();
    const QString &text = kept.text;
    if (!kept.whole)
        refuse(waiting.cell);
    if (text.isEmpty()) {
        judge(waiting.cell, waiting.kind, KeptResult::EmptyText);
        return;
    }
    if (!keptAsText(text))
        refuse(waiting.cell);
    m_resultKept = true;
    if (!m_biff8)
        return;
    // A formula shared from a range whose tokens come later tells nothing of its text.
    const FormulaResultKind kind = made(waiting.cell, waiting.kind).value_or(FormulaResultKind{});
    const QString swapped = kept.wide ? swappedBytes(text) : text;
    if (kind.constantText) {
        // Its tokens hold the text it makes.
        if (*kind.constantText == text) {
            m_writtenShown = m_writtenShown || swapped != text;
            return;
        }
        m_swappedShown = m_swappedShown || *kind.constantText == swapped;
        refuse(waiting.cell);
    }
    if (kind.copiedCell) {
        m_copyChecks.push_back({m_formulas, waiting.cell, *kind.copiedCell, text, kept.wide});
        return;
    }
    if (kept.wide)
        m_unshownTexts.push_back({m_formulas, waiting.cell, swapped == text, showsItsBytesSwapped(text)});
}

void XlsFormulaCells::emptyResult(Cell cell, const FormulaResultKind &kind)
{
    if (!m_biff8)
        return;
    // A way the formula's own operations make it; or ways through cells, asked at the end.
    if (kind.emptyWays.empty())
        refuse(cell);
    if (std::any_of(kind.emptyWays.begin(), kind.emptyWays.end(), [](const EmptyWay &way) { return way.empty(); }))
        return;
    m_emptyChecks.push_back({m_formulas, cell, kind.emptyWays});
}

void XlsFormulaCells::judge(Cell cell, const FormulaResultKind &kind, KeptResult kept)
{
    const std::optional<FormulaResultKind> result = made(cell, kind);
    if (!result) {
        m_waitingShared = WaitingShared{cell, cellKey(kind.anchor), kept};
        return;
    }
    if (kept == KeptResult::Number && result->kind == FormulaResultKind::Text)
        refuse(cell);
    if (kept == KeptResult::EmptyText)
        emptyResult(cell, *result);
}

std::vector<FormulaCell> XlsFormulaCells::citedCells() const
{
    std::vector<Cell> cited;
    for (const EmptyCheck &check : m_emptyChecks) {
        for (const EmptyWay &way : check.ways) {
            for (const EmptyThrough &through : way) {
                if (!through.weighing) {
                    cited.push_back(through.cell);
                    continue;
                }
                for (const WeighedOperand *operand : {&through.weighing->left, &through.weighing->right}) {
                    if (operand->cell)
                        cited.push_back(*operand->cell);
                }
            }
        }
    }
    for (const CopyCheck &check : m_copyChecks)
        cited.push_back(check.copied);
    return cited;
}

void XlsFormulaCells::finish(const std::function<bool()> &bookKeepsAResult, const HeldTexts &held)
{
    if (m_firstFormula && !m_resultKept && !bookKeepsAResult())
        refuse(*m_firstFormula);
    // The first formula met of those refused.
    std::optional<std::pair<quint32, Cell>> refused;
    const auto refuseLater = [&refused](quint32 order, Cell cell) {
        if (!refused || order < refused->first)
            refused = std::pair{order, cell};
    };
    for (const EmptyCheck &check : m_emptyChecks) {
        const bool given = std::any_of(check.ways.begin(), check.ways.end(), [&held](const EmptyWay &way) {
            return std::all_of(way.begin(), way.end(), [&held](const EmptyThrough &through) {
                return givesEmptyText(through, held);
            });
        });
        if (!given)
            refuseLater(check.order, check.cell);
    }
    // A cell that holds nothing shows 0 through a formula that gives its value: a text result
    // is the text the cell holds. A text the cell holds itself shows whether the copy's is kept
    // as written or swapped; one of another formula only follows that formula's.
    for (const CopyCheck &check : m_copyChecks) {
        const std::optional<HeldText> copied = held(check.copied);
        const QString swapped = check.wide ? swappedBytes(check.text) : check.text;
        if (copied && copied->text == check.text) {
            m_writtenShown = m_writtenShown || (!copied->formulaResult && swapped != check.text);
            continue;
        }
        m_swappedShown = m_swappedShown || (copied && !copied->formulaResult && copied->text == swapped);
        refuseLater(check.order, check.cell);
    }
    for (const UnshownText &text : m_unshownTexts) {
        const bool read = text.sameSwapped
                          || (!m_swappedShown && !text.showsSwapped && (m_writtenShown || m_writerNamed));
        if (!read)
            refuseLater(text.order, text.cell);
    }
    if (refused)
        refuse(refused->second);
}

void XlsFormulaCells::refuse(Cell cell) const
{
    throw SpreadsheetRefused{SpreadsheetRefusal::Formulas, m_sheetName, cellReference(cell.row, cell.column), {}};
}

} // namespace repquib
