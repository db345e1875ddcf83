/*
 * Connects the lots data to the common report run: the window owns Tlote, and Relatorio passes it
 * on with a callback that refills it.
 */
#include "reports/lots_report_102.h"

#include "reports/lots_by_expiry_102.h"
#include "reports/report_run.h"

namespace repquib {

TRepForDet102::TRepForDet102(TDMTab &dm, QWidget *parent) : TelaRelatorio(dm, 102, parent), Tlote(LotsByExpiryReport::dataSet())
{
}

void TRepForDet102::Relatorio(const ReportRequest &request)
{
    imprimeRelatorio(request, Tlote, LotsByExpiryReport::layout(), QStringLiteral("Lote com vencimentos"), {},
                     [&](ReportRun &run) {
                         // Set before build, so it already holds when the first lot is reported.
                         run.setCountsOrders(true);
                         LotsByExpiryReport::build(dm(), request, Tlote, run.progress());
                     });
}

} // namespace repquib
