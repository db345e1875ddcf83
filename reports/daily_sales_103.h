#pragma once

#include "reports/chart_data.h"
#include "reports/report_rows.h"

namespace repquib {

class TDMTab;
struct ReportRequest;

// The data of chart 103, the sales of each day: TCapPed holds one row per day of the
// period on which the manufacturer (CodRepFil, which the run sets to 1) took orders, in date
// order, with the sum of their values. Days without orders have no row.
class DailySalesChart {
public:
    static ReportRows dataSet();
    // Reads the orders through QCapPed into TCapPed, emptied first; returns the period's
    // total. Throws DbError.
    static double build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed, const RunProgress &progress = {});
    // A line through one point per row, each labelled with its date on the bottom axis.
    static ChartData chart(const ReportRows &TCapPed, double total, const ReportRequest &request);
};

} // namespace repquib
