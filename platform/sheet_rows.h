#pragma once

#include "platform/spreadsheet_reader.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace repquib {

// How far a sheet reaches: its last used line and column, counted from 1.
struct SheetSize {
    long long rows = 0;
    long long columns = 0;
};

// Where a workbook parser hands the cells of a sheet as it reads them, a run of neighbouring
// cells of one line at a time: the parser keeps no more than the line it is on.
class SheetRowSink {
public:
    virtual ~SheetRowSink() = default;
    // The texts of the cells of a line from a column on (both from 0). A line or cell met again
    // later takes the later texts that are not empty.
    virtual void cells(long long row, long long firstColumn, std::span<const QString> texts) = 0;
};

// Whether a sheet of that size lies within the caps of rows, columns and cells.
bool withinSpreadsheetCaps(long long rows, long long columns);

// Gathers runs of cells into the sheet's grid; every count is checked against the caps as it
// comes, before anything is made for it.
class SheetGridBuilder {
public:
    // False, and nothing kept, when the run would take the grid beyond the caps.
    bool add(long long row, long long firstColumn, std::span<const QString> texts);
    // The grid of that size; nothing when the size is beyond the caps or smaller than the cells
    // added.
    std::optional<SpreadsheetGrid> finish(long long rows, long long columns);

private:
    std::vector<QStringList> m_rows;
    long long m_columns = 0; // the widest line's reach
};

} // namespace repquib
