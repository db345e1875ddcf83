/*
 * Runs one and the same build for the printout and for the workbook. Each action refills TCapPed
 * from its own request, so neither needs the other to have run before.
 */
#include "reports/orders_in_period_report_053.h"

#include "reports/orders_in_period_053.h"
#include "reports/report_run.h"

namespace repquib {

TRepForDet053::TRepForDet053(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 53, parent), TCapPed(OrdersInPeriodReport::dataSet())
{
}

void TRepForDet053::Relatorio(const ReportRequest &request)
{
    imprimeRelatorio(request, TCapPed, OrdersInPeriodReport::layout(), QStringLiteral("Pedidos Efetivados no Período"), {},
                     [&](ReportRun &run) { OrdersInPeriodReport::build(dm(), request, TCapPed, run.progress()); });
}

void TRepForDet053::Planilha(const ReportRequest &request)
{
    // The callbacks hold the request by reference, so they must not be kept beyond this call.
    exportaPlanilha(
        TCapPed, [&] { return OrdersInPeriodReport::sheet(request); }, true,
        [&](ReportRun &run) { OrdersInPeriodReport::build(dm(), request, TCapPed, run.progress()); });
}

} // namespace repquib
