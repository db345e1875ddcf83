#pragma once

#include <QString>
#include <QVariantList>

#include <vector>

namespace repquib::testing {

// Small workbooks made at test time: .xlsx with libxlsxwriter, .xls with Python's
// xlwt. A cell is a QString (text) or a number; a null QVariant leaves it empty.
using SheetRows = std::vector<QVariantList>;

void writeXlsx(const QString &path, const SheetRows &rows);
// False when Python or xlwt is missing (the caller skips).
bool writeXls(const QString &path, const SheetRows &rows);

} // namespace repquib::testing
