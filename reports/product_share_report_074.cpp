/*
 * Prints or exports the products' shares of pieces sold, each time filling the member rows afresh
 * through the same build and keeping the total of pieces it returns.
 */
#include "reports/product_share_report_074.h"

#include "reports/product_share_074.h"
#include "reports/report_run.h"

namespace repquib {

// The data set gets its fields here, before any run, because build looks up Qtd, Valor and Per in
// it by name.
TRepForDet074::TRepForDet074(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 74, parent), TRepresentatividade(ProductShareReport::dataSet())
{
}

void TRepForDet074::Relatorio(const ReportRequest &request)
{
    imprimeRelatorio(request, TRepresentatividade, ProductShareReport::layout(), QStringLiteral("Representatividade dos Produtos"),
                     {.manufacturer = false},
                     [&](ReportRun &run) { QtdTot = ProductShareReport::build(dm(), request, TRepresentatividade, run.progress()); });
}

void TRepForDet074::Planilha(const ReportRequest &request)
{
    exportaPlanilha(
        TRepresentatividade, [&] { return ProductShareReport::sheet(request); }, true,
        [&](ReportRun &run) { QtdTot = ProductShareReport::build(dm(), request, TRepresentatividade, run.progress()); });
}

} // namespace repquib
