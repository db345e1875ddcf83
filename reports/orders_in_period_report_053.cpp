#include "reports/orders_in_period_report_053.h"

#include "reports/orders_in_period_053.h"
#include "reports/report_form.h"
#include "reports/report_run.h"

#include <QPushButton>

namespace repquib {

TRepForDet053::TRepForDet053(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 53, parent), TCapPed(OrdersInPeriodReport::dataSet())
{
    Executa->setObjectName(QStringLiteral("Executa2"));
    Executa->setText(QStringLiteral("IMPRIMIR RELATÓRIO"));
}

void TRepForDet053::Relatorio(const ReportRequest &request)
{
    report::PreparedReport prepared;
    const bool done = runReport(*this, [&](ReportRun &run) {
        OrdersInPeriodReport::build(dm(), request, TCapPed, run.progress());
        ReportForm form(dm(), OrdersInPeriodReport::layout(), TCapPed);
        form.setPeriod(request);
        form.setFilters(request, {});
        prepared = form.prepare();
    });
    if (done)
        preview(std::move(prepared), QStringLiteral("Pedidos Efetivados no Período"));
}

void TRepForDet053::Planilha(const ReportRequest &request)
{
    QString path;
    const bool done = runReport(*this, [&](ReportRun &run) {
        OrdersInPeriodReport::build(dm(), request, TCapPed, run.progress());
        path = writeWorkbook(OrdersInPeriodReport::sheet(request), TCapPed, run.progress());
    });
    if (!done)
        return;
    MostraMensagem(workbookDoneMessage());
    openReportFile(path);
}

} // namespace repquib
