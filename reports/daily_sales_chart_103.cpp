/*
 * Shows daily sales as a grid and a chart, with the manufacturer filter fixed at code 1. The grid
 * is tied to TCapPed once in the constructor, and each run refills those rows before drawing the
 * chart from them.
 */
#include "reports/daily_sales_chart_103.h"

#include "reports/daily_sales_103.h"
#include "reports/report_run.h"

namespace repquib {

TRepForDet103::TRepForDet103(TDMTab &dm, QWidget *parent) : TelaRelatorio(dm, 103, parent), TCapPed(DailySalesChart::dataSet())
{
    mostraNaGrade(TCapPed, {{QStringLiteral("DatPed"), QStringLiteral("DatPed")}, {QStringLiteral("TotalVenda"), QStringLiteral("Total venda")}},
                  QStringLiteral("##,###,##0.00"));
}

void TRepForDet103::Relatorio(const ReportRequest &request)
{
    // Only the own company's orders count.
    CodRep = 1;
    CodRepFil = 1;
    // The request is const, so the filter is set on a copy; build and chart both get this copy.
    ReportRequest own = request;
    own.filtros.CodRepFil = CodRepFil;
    executaGrafico({&TCapPed}, [&](ReportRun &run) {
        const double total = DailySalesChart::build(dm(), own, TCapPed, run.progress());
        return DailySalesChart::chart(TCapPed, total, own);
    });
}

} // namespace repquib
