/*
 * Connects the region report's rows, layout and query to the report window, which runs them
 * through two callbacks.
 */
#include "reports/clients_by_region_report_062.h"

#include "reports/clients_by_region_062.h"
#include "reports/report_form.h"
#include "reports/report_run.h"

namespace repquib {

TRepForDet062::TRepForDet062(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 62, parent), TClientes(ClientsByRegionReport::dataSet())
{
}

void TRepForDet062::Relatorio(const ReportRequest &request)
{
    // The region's label goes into the memo named Situacao, and the query takes its region from
    // the same request, so both describe one choice.
    imprimeRelatorio(
        request, TClientes, ClientsByRegionReport::layout(), QStringLiteral("Relatório de clientes por região/cidade/bairro"),
        FilterMemos{false, false, false},
        [&](ReportRun &run) { ClientsByRegionReport::build(dm(), request.filtros.CodRegFil, TClientes, run.progress()); },
        [&](ReportForm &form) { form.setMemo(QStringLiteral("Situacao"), request.filtros.label(Filtro::Regiao)); });
}

} // namespace repquib
