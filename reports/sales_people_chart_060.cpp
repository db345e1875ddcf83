/*
 * Runs the sales share chart: each run refills TCapPed and draws its bars from it, while a grid on
 * the same rows starts out hidden.
 */
#include "reports/sales_people_chart_060.h"

#include "reports/report_run.h"
#include "reports/sales_people_share_060.h"

#include <QTableView>

namespace repquib {

TRepForDet060::TRepForDet060(TDMTab &dm, QWidget *parent) : TelaRelatorio(dm, 60, parent), TCapPed(SalesPeopleShareChart::dataSet())
{
    // TCapPed already has its columns from the initialiser list when the grid is attached to it.
    mostraNaGrade(TCapPed,
                  {{QStringLiteral("CodRep"), QStringLiteral("CodRep")}, {QStringLiteral("Nome"), QStringLiteral("Nome")},
                   {QStringLiteral("TotalVenda"), QStringLiteral("Total venda")}},
                  QStringLiteral("##,###,##0.00"));
    DBGrid1->hide();
}

void TRepForDet060::Relatorio(const ReportRequest &request)
{
    // build comes first, because the chart needs both the rows and the total it leaves.
    executaGrafico({&TCapPed}, [&](ReportRun &run) {
        const double total = SalesPeopleShareChart::build(dm(), request, TCapPed, run.progress());
        return SalesPeopleShareChart::chart(TCapPed, total, request);
    });
}

} // namespace repquib
