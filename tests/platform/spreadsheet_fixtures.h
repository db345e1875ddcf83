#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace repquib::testing {

// Small workbooks made at test time: .xlsx with libxlsxwriter, .xls with Python's
// xlwt. A cell is a QString (text) or a number; a null QVariant leaves it empty.
using SheetRows = std::vector<QVariantList>;

// A workbook saved by another program, kept in tests/platform/workbooks (made by its
// make_workbooks.sh): planilha_libreoffice.xlsx and .xls and planilha_streaming.xlsx hold the
// same cells (savedWorkbookCells()).
QString savedWorkbook(const QString &name);
QStringList savedWorkbooks();
// The cells those workbooks show, by worksheet line.
const std::vector<QStringList> &savedWorkbookCells();

void writeXlsx(const QString &path, const SheetRows &rows);
// False when Python or xlwt is missing (the caller skips).
bool writeXls(const QString &path, const SheetRows &rows);

} // namespace repquib::testing
