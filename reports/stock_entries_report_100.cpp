/*
 * Connects window 100 to its data: Relatorio passes the member TAnaEnt to the print run together
 * with a callback that refills it for the request, reporting through the run's progress.
 */
#include "reports/stock_entries_report_100.h"

#include "reports/report_run.h"
#include "reports/stock_entries_100.h"

namespace repquib {

TRepForDet100::TRepForDet100(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 100, parent), TAnaEnt(StockEntriesReport::dataSet())
{
}

void TRepForDet100::Relatorio(const ReportRequest &request)
{
    imprimeRelatorio(request, TAnaEnt, StockEntriesReport::layout(), QStringLiteral("Analítico de entrada"), {},
                     [&](ReportRun &run) { StockEntriesReport::build(dm(), request, TAnaEnt, run.progress()); });
}

} // namespace repquib
