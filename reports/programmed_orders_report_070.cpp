#include "reports/programmed_orders_report_070.h"

#include "reports/programmed_orders_070.h"
#include "reports/report_form.h"
#include "reports/report_run.h"

#include <QPushButton>

namespace repquib {

TRepForDet070::TRepForDet070(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 70, parent), TCapPed(ProgrammedOrdersReport::dataSet())
{
    Executa->setObjectName(QStringLiteral("Executa2"));
    Executa->setText(QStringLiteral("IMPRIMIR RELATÓRIO"));
}

void TRepForDet070::Relatorio(const ReportRequest &request)
{
    report::PreparedReport prepared;
    const bool done = runReport(*this, [&](ReportRun &run) {
        ProgrammedOrdersReport::build(dm(), request, TCapPed, run.progress());
        ProgrammedOrdersReport::byProgrammedDate(TCapPed);
        ReportForm form(dm(), ProgrammedOrdersReport::layout(), TCapPed);
        form.setPeriod(request);
        form.setFilters(request, {});
        prepared = form.prepare();
    });
    if (done)
        preview(std::move(prepared), QStringLiteral("Pedidos Programados"));
}

void TRepForDet070::Planilha(const ReportRequest &request)
{
    QString path;
    const bool done = runReport(*this, [&](ReportRun &run) {
        ProgrammedOrdersReport::build(dm(), request, TCapPed, run.progress());
        path = writeWorkbook(ProgrammedOrdersReport::sheet(request), TCapPed, run.progress());
    });
    // This window's export ends without a notice.
    if (done)
        openReportFile(path);
}

} // namespace repquib
