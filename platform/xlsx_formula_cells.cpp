#include "platform/xlsx_formula_cells.h"

#include "platform/byte_swapped_text.h"
#include "platform/spreadsheet_parse_support.h"

#include <cmath>

namespace repquib {

namespace {

// A number as the file writes one ("12.125", "-1.5E-3"): digits, a sign, a dot, an exponent.
std::optional<double> writtenNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    for (const QChar c : text) {
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+' && c != u'E' && c != u'e')
            return std::nullopt;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// Collects the cells a making takes its texts from.
void collectCells(const XlsxTextMaking &making, std::vector<XlsxCellAt> &cells)
{
    if (making.op == XlsxTextMaking::Cell)
        cells.push_back(making.cell);
    for (const XlsxTextMaking &part : making.parts)
        collectCells(part, cells);
}

// TRIM takes away the spaces before and after the text, and all but one between its words.
QString trimmed(const QString &text)
{
    QString result;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!result.isEmpty())
            result += QLatin1Char(' ');
        result += word;
    }
    return result;
}

// The text a making gives with what the cells hold; nothing where a cell holds a number, whose
// text the writer made in its own language's way.
std::optional<QString> madeText(const XlsxTextMaking &making, const XlsxHeldCells &held)
{
    switch (making.op) {
    case XlsxTextMaking::Constant:
        return making.text;
    case XlsxTextMaking::Cell: {
        const std::optional<XlsxHeldCell> content = held(making.cell);
        if (content && content->number)
            return std::nullopt;
        return content ? content->text : QString();
    }
    case XlsxTextMaking::Join: {
        QString text;
        for (const XlsxTextMaking &part : making.parts) {
            const std::optional<QString> made = madeText(part, held);
            if (!made)
                return std::nullopt;
            text += *made;
        }
        return text;
    }
    case XlsxTextMaking::Upper:
    case XlsxTextMaking::Lower:
    case XlsxTextMaking::Trim: {
        if (making.parts.size() != 1)
            return std::nullopt;
        const std::optional<QString> made = madeText(making.parts.front(), held);
        if (!made)
            return std::nullopt;
        return making.op == XlsxTextMaking::Upper ? made->toUpper()
               : making.op == XlsxTextMaking::Lower ? made->toLower()
                                                    : trimmed(*made);
    }
    }
    return std::nullopt;
}

} // namespace

std::optional<double> XlsxFormulaCells::textResult(XlsxCellAt cell, const XlsxFormulaResult &result, const QString &text)
{
    ++m_met;
    if (result.kind == XlsxFormulaResult::Number) {
        const std::optional<double> number = writtenNumber(text);
        if (!number)
            refuse(cell);
        return number;
    }
    const QString swapped = swappedBytes(text);
    if (result.constantText) {
        if (*result.constantText == text)
            return std::nullopt;
        m_swappedShown = m_swappedShown || *result.constantText == swapped;
        refuse(cell);
    }
    if (result.copiedCell) {
        m_copyChecks.push_back({m_met, cell, *result.copiedCell, text});
        return std::nullopt;
    }
    if (result.making) {
        m_madeChecks.push_back({m_met, cell, *result.making, text});
        return std::nullopt;
    }
    if (swapped == text)
        return std::nullopt;
    if (showsItsBytesSwapped(text)) {
        m_swappedShown = true;
        refuse(cell);
    }
    m_unshownTexts.push_back({m_met, cell});
    return std::nullopt;
}

std::vector<XlsxCellAt> XlsxFormulaCells::citedCells() const
{
    std::vector<XlsxCellAt> cited;
    for (const CopyCheck &check : m_copyChecks)
        cited.push_back(check.copied);
    for (const MadeCheck &check : m_madeChecks)
        collectCells(check.making, cited);
    return cited;
}

void XlsxFormulaCells::finish(const XlsxHeldCells &held)
{
    std::optional<std::pair<std::size_t, XlsxCellAt>> refused;
    const auto refuseLater = [&refused](std::size_t order, XlsxCellAt cell) {
        if (!refused || order < refused->first)
            refused = std::pair{order, cell};
    };
    // A cell that holds nothing shows 0 through a formula that gives its value.
    for (const CopyCheck &check : m_copyChecks) {
        const std::optional<XlsxHeldCell> copied = held(check.copied);
        if (copied ? copied->text == check.text : (check.text.isEmpty() || check.text == QLatin1String("0")))
            continue;
        m_swappedShown = m_swappedShown || (copied && !copied->formulaResult && copied->text == swappedBytes(check.text));
        refuseLater(check.order, check.cell);
    }
    // Where the cells it takes hold numbers, the text cannot be worked out: nothing shows it.
    for (const MadeCheck &check : m_madeChecks) {
        const std::optional<QString> made = madeText(check.making, held);
        if (!made) {
            if (showsItsBytesSwapped(check.text))
                refuseLater(check.order, check.cell);
            else if (swappedBytes(check.text) != check.text)
                m_unshownTexts.push_back({check.order, check.cell});
            continue;
        }
        if (*made == check.text)
            continue;
        m_swappedShown = m_swappedShown || *made == swappedBytes(check.text);
        refuseLater(check.order, check.cell);
    }
    // A writer that swaps does so for every text result.
    if (m_swappedShown) {
        for (const UnshownText &text : m_unshownTexts)
            refuseLater(text.order, text.cell);
    }
    if (refused)
        refuse(refused->second);
}

void XlsxFormulaCells::refuse(XlsxCellAt cell) const
{
    throw SpreadsheetRefused{SpreadsheetRefusal::Formulas, m_sheetName, cellReference(cell.row, cell.column), {}};
}

} // namespace repquib
