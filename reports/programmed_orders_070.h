#pragma once

#include "reports/report_rows.h"
#include "reports/workbook_export.h"

namespace repquib {

class TDMTab;
struct ReportRequest;

// The data of window 070, programmed orders: TCapPed holds one row per programmed
// follow-up order (PROGRAMADO not 0) whose programmed date lies in the period, narrowed by
// the filters that are set, with its client's and its manufacturer's names. The builder
// leaves the rows in order number, as the workbook lists them; the report lists them by
// programmed date (byProgrammedDate), orders of one day in order number.
class ProgrammedOrdersReport {
public:
    static ReportRows dataSet();
    // Reads the orders through QCapPed (with their clients) and each manufacturer's name
    // once through QRep into TCapPed, emptied first. Throws DbError.
    static void build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed, const RunProgress &progress = {});
    static void byProgrammedDate(ReportRows &TCapPed);
    // The sheet "PEDIDOS PROGRAMADOS" with its six columns and totals.
    static WorkbookSheet sheet(const ReportRequest &request);
    static QString layout() { return QStringLiteral("report070.json"); }
};

} // namespace repquib
