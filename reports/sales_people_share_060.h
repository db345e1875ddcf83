#pragma once

#include "reports/chart_data.h"
#include "reports/report_rows.h"

namespace repquib {

class TDMTab;
struct ReportRequest;

// The data of chart 060, the sales people's share of a period: TCapPed holds one row per
// sales person with orders dated in the period (manufacturer CodRepFil when set), by code:
// the code (0 for orders without one), the name ("SEM VENDEDOR NO PEDIDO" for 0, empty
// for a code no sales person has) and the share of the period's order value in percent.
// With a period total of 0 every share is 0. Orders of every state count.
class SalesPeopleShareChart {
public:
    static ReportRows dataSet();
    static QString designTitle() { return QStringLiteral("ESTATÍSTICA DE VENDAS POR REPRESENTADA"); }
    // Reads the orders through QCapPed and the names through QVen into TCapPed, emptied
    // first; returns the period total. Throws DbError.
    static double build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed, const RunProgress &progress = {});
    // One coloured bar per sales person on an axis from 0 to 100, the legend naming them,
    // titled with the period, the total and the manufacturer filter's label.
    static ChartData chart(const ReportRows &TCapPed, double total, const ReportRequest &request);
};

} // namespace repquib
