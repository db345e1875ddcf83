#pragma once

#include "reports/report_rows.h"
#include "reports/workbook_export.h"

#include <QStringList>

namespace repquib {

class TDMTab;
struct ReportRequest;

// The data of window 098, purchase price against sale: TCapPed holds one row per order
// dated in the period and narrowed by the client and sales-person filters, in order number,
// with its value, the purchase value of its lines at the catalogue's purchase prices and the
// difference.
class PurchaseSaleReport {
public:
    static ReportRows dataSet();
    // Fills TCapPed, emptied first; returns the lines found in the catalogue without a
    // purchase price, as product code + " Pedido: " + order number. Throws DbError.
    static QStringList build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed, const RunProgress &progress = {});
    // The sheet: title, the client and sales-person lines, the headings in row 5 and the
    // orders from row 7, without totals.
    static WorkbookSheet sheet(const ReportRequest &request);
    static QString layout() { return QStringLiteral("report098.json"); }
};

} // namespace repquib
