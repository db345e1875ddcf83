#include "reports/product_share_report_074.h"

#include "reports/product_share_074.h"
#include "reports/report_form.h"
#include "reports/report_run.h"

#include <QPushButton>

namespace repquib {

TRepForDet074::TRepForDet074(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 74, parent), TRepresentatividade(ProductShareReport::dataSet())
{
    Executa->setObjectName(QStringLiteral("Executa2"));
    Executa->setText(QStringLiteral("IMPRIMIR RELATÓRIO"));
}

void TRepForDet074::Relatorio(const ReportRequest &request)
{
    report::PreparedReport prepared;
    const bool done = runReport(*this, [&](ReportRun &run) {
        QtdTot = ProductShareReport::build(dm(), request, TRepresentatividade, run.progress());
        ReportForm form(dm(), ProductShareReport::layout(), TRepresentatividade);
        form.setPeriod(request);
        form.setFilters(request, {.manufacturer = false});
        prepared = form.prepare();
    });
    if (done)
        preview(std::move(prepared), QStringLiteral("Representatividade dos Produtos"));
}

void TRepForDet074::Planilha(const ReportRequest &request)
{
    QString path;
    const bool done = runReport(*this, [&](ReportRun &run) {
        QtdTot = ProductShareReport::build(dm(), request, TRepresentatividade, run.progress());
        path = writeWorkbook(ProductShareReport::sheet(request), TRepresentatividade, run.progress());
    });
    if (!done)
        return;
    MostraMensagem(workbookDoneMessage());
    openReportFile(path);
}

} // namespace repquib
