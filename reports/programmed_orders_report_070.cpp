/*
 * Runs the two outputs of the programmed orders window over one row set, TCapPed. Both refill it
 * through build(), so a run replaces the rows of the one before, and only the report then sorts
 * them.
 */
#include "reports/programmed_orders_report_070.h"

#include "reports/programmed_orders_070.h"
#include "reports/report_run.h"

namespace repquib {

TRepForDet070::TRepForDet070(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 70, parent), TCapPed(ProgrammedOrdersReport::dataSet())
{
}

void TRepForDet070::Relatorio(const ReportRequest &request)
{
    imprimeRelatorio(request, TCapPed, ProgrammedOrdersReport::layout(), QStringLiteral("Pedidos Programados"), {},
                     [&](ReportRun &run) {
                         ProgrammedOrdersReport::build(dm(), request, TCapPed, run.progress());
                         // Sorting has to follow the fill, since build() empties the rows and
                         // appends them in query order.
                         ProgrammedOrdersReport::byProgrammedDate(TCapPed);
                     });
}

void TRepForDet070::Planilha(const ReportRequest &request)
{
    // This window's export ends without a notice, its rows in order number.
    exportaPlanilha(
        TCapPed, [&] { return ProgrammedOrdersReport::sheet(request); }, false,
        [&](ReportRun &run) { ProgrammedOrdersReport::build(dm(), request, TCapPed, run.progress()); });
}

} // namespace repquib
