/*
 * Collects runs of cells into a grid that may arrive in any order, and hands it over filled out to
 * a rectangle. Adding grows the line list and the widest reach; finishing fixes the size and
 * empties the builder.
 */
#include "platform/sheet_rows.h"

namespace repquib {

bool withinSpreadsheetCaps(long long rows, long long columns)
{
    // The single limits come first, so the product is formed from numbers already known to be
    // small.
    return rows >= 0 && columns >= 0 && rows <= kMaxSpreadsheetRows && columns <= kMaxSpreadsheetColumns
           && rows * columns <= kMaxSpreadsheetCells;
}

bool SheetGridBuilder::add(long long row, long long firstColumn, std::span<const QString> texts)
{
    if (row < 0 || firstColumn < 0 || texts.size() > std::size_t(kMaxSpreadsheetColumns))
        return false;
    // One past the last column: two texts from column 3 reach 5.
    const long long end = firstColumn + static_cast<long long>(texts.size());
    const long long rows = std::max<long long>(static_cast<long long>(m_rows.size()), row + 1);
    const long long columns = std::max(m_columns, end);
    if (!withinSpreadsheetCaps(rows, columns))
        return false;
    m_rows.resize(static_cast<std::size_t>(rows));
    m_columns = columns;
    QStringList &line = m_rows[static_cast<std::size_t>(row)];
    if (line.size() < end)
        line.resize(static_cast<qsizetype>(end));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // An empty text leaves an earlier one in place.
        if (!texts[i].isEmpty())
            line[static_cast<qsizetype>(firstColumn) + static_cast<qsizetype>(i)] = texts[i];
    }
    return true;
}

std::optional<SpreadsheetGrid> SheetGridBuilder::finish(long long rows, long long columns)
{
    if (!withinSpreadsheetCaps(rows, columns) || rows < static_cast<long long>(m_rows.size()) || columns < m_columns)
        return std::nullopt;
    SpreadsheetGrid grid;
    grid.columnCount = static_cast<int>(columns);
    m_rows.resize(static_cast<std::size_t>(rows));
    // Lines were grown only as far as their own cells; here they all get the same width.
    for (QStringList &line : m_rows)
        line.resize(grid.columnCount);
    grid.rows = std::move(m_rows);
    m_rows.clear();
    m_columns = 0;
    return grid;
}

} // namespace repquib
