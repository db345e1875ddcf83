#pragma once

#include "reports/report_rows.h"
#include "reports/workbook_export.h"

namespace repquib {

class TDMTab;
struct ReportRequest;

// The data of window 053, orders effected in a period: TCapPed holds one row per order
// whose order date lies in the period, narrowed by the filters that are set, in order
// number, with its client's name and trade name. Orders of every state count: cancelled,
// already sent, still open in an order window.
class OrdersInPeriodReport {
public:
    static ReportRows dataSet();
    // Reads the orders through QCapPed (with their clients) into TCapPed, emptied first.
    // Throws DbError.
    static void build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed, const RunProgress &progress = {});
    // The sheet "PEDIDOS EFETIVADOS NO PERÍODO" with its seven columns and totals.
    static WorkbookSheet sheet(const ReportRequest &request);
    static QString layout() { return QStringLiteral("report053.json"); }
};

} // namespace repquib
