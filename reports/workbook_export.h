#pragma once

#include "reports/report_rows.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace repquib {

// How a field of a report's rows goes into a cell. Each kind is what the spreadsheet
// program made of the text the report used to type: a number stays a number, shown in
// the Brazilian way.
enum class SheetCell {
    Text,       // as text; an empty value is an empty text
    Number,     // the value as it is, general format
    Quantity,   // "#######0": pieces, fractions kept to the fourth decimal, general format
    Amount,     // "R$ ###,##0.00": rounded to cents, shown "R$ 1.234,50"
    Decimal,    // "###,##0.00": the value as it is, shown "1.234,50"
    Date,       // dd/mm/yyyy: a date shown dd/mm/yyyy
};

// One column of a report's sheet: its heading, the field of the rows it shows, how, and
// whether the totals row sums it. Report windows declare the list once; the workbook and
// the tests read it.
struct WorkbookColumn {
    QString heading;
    QString field;
    SheetCell kind = SheetCell::Text;
    bool totalled = false;
};

// The sheet of a report window. Column 1 holds the header block from titleRow: the title,
// the period on the next row (left empty by a sheet without one, unless periodRow is off),
// then one row per filter line; the headings stand in headingRow from column 1 rightwards
// and the rows follow from firstDataRow, one per row of the data set in its order. With totals, the sums of the totalled columns stand two
// rows below the last row (firstDataRow + 1 when there is none), summed to the ten
// thousandth.
struct WorkbookSheet {
    QString stem;        // the file's name before its stamp
    QString title;
    QString period;
    QStringList filterLines;
    int titleRow = 2;
    bool periodRow = true; // false: the filter lines follow the title directly
    int headingRow = 7;
    int firstDataRow = 9;
    std::vector<WorkbookColumn> columns;
    QStringList moreHeadings; // in headingRow right of the columns, over no data
    bool totals = false;
};

// The folder of the workbooks, below the data folder; created when missing. Throws
// SpreadsheetWriteError "Não Pude Criar o diretório " + folder when it cannot be.
QString reportsFolder();

// stem + "_" + ddMMyyyyHHmmss + extension (".xlsx", ".pdf") in the folder, with "_2", "_3"...
// before the extension when that name is taken: a name never used before, which the empty
// file created here keeps for the caller. Throws SpreadsheetWriteError.
QString newReportPath(const QString &folder, const QString &stem, const QString &extension, const QDateTime &moment);

// Writes the sheet over the rows into a new workbook of the reports folder and returns its
// path. Throws SpreadsheetWriteError; a workbook that could not be written leaves no file.
QString writeWorkbook(const WorkbookSheet &sheet, const ReportRows &rows, const RunProgress &progress = {});

// The notice after a workbook was written: the folder it lies in and its name.
QString workbookDoneMessage(const QString &path);

// Opens a written workbook or PDF with the desktop's program for its type; when nothing can
// open it, the error display says where it lies.
void openReportFile(const QString &path);

// "dd/mm/yyyy A dd/mm/yyyy", as the period fields show it.
QString periodText(const QDate &start, const QDate &end);

} // namespace repquib
