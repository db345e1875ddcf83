#pragma once

#include "reports/report_rows.h"
#include "reports/workbook_export.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace repquib {

class TDMTab;
struct ReportRequest;

// The data of window 101, the ABC curve as a purchase aid: TABC holds one row per product
// code ordered in any of the three periods of order dates (A, B and C, both ends included;
// periods may overlap, and an order of two periods counts in both), in ascending code:
// the pieces (QTDA, QTDB, QTDC) and amounts (VALA, VALB, VALC) of its items per period, and
// its stock, description and class name ("..." when not registered) as the product stands
// now. Every order counts, whatever its manufacturer, client or state. An item counts only
// when a product of the catalogue has its code (the first one the database gives). A
// product code narrows the list to that product.
class AbcCurveReport {
public:
    static ReportRows dataSet();
    // Reads the items of the three periods (request.periodos, A to C) in one pass into
    // TABC, emptied first. Throws DbError.
    static void build(TDMTab &dm, const ReportRequest &request, const QString &CodProFil, ReportRows &TABC,
                      const RunProgress &progress = {});
    // BuscaProduto: the code and description of the first product of that code, whatever
    // its manufacturer, through QPro; nothing when no product has it. Throws DbError.
    static std::optional<std::pair<QString, QString>> findProduct(TDMTab &dm, const QString &code);
    // The period line of the report's title and the sheet: start + " - " + end + " ( A )".
    static QString periodLine(const ReportRequest &request, int period);
    // One heading per manufacturer other than the own company: its name and its contacts,
    // " / " + " ==> " + name, telephone and mobile of the first, "/" + those of each further
    // one. Throws DbError.
    static QStringList manufacturerHeadings(TDMTab &dm);
    // The sheet "CURVA ABC - AUXILIAR DE COMPRA": the three period lines, seven columns and
    // the manufacturers' headings in row 6, rows from row 8.
    static WorkbookSheet sheet(const ReportRequest &request, const QStringList &manufacturers);
    static QString layout() { return QStringLiteral("report101.json"); }
};

} // namespace repquib
