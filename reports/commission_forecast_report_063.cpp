/*
 * Prints the commission forecast for the request: the run fills TCapPed, then the user gets the
 * missing price notice, if there is one, and after it the preview.
 */
#include "reports/commission_forecast_report_063.h"

#include "reports/commission_forecast_063.h"
#include "reports/order_purchase.h"
#include "reports/report_run.h"

namespace repquib {

TRepForDet063::TRepForDet063(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 63, parent), TCapPed(CommissionForecastReport::dataSet())
{
}

void TRepForDet063::Relatorio(const ReportRequest &request)
{
    QStringList missingPrice;
    std::optional<report::PreparedReport> prepared =
        preparaRelatorio(request, TCapPed, CommissionForecastReport::layout(), {}, [&](ReportRun &run) {
            missingPrice = CommissionForecastReport::build(dm(), request, TCapPed, run.progress());
        });
    // Without a prepared report, neither the notice nor the preview appears, even if build had
    // already collected products.
    if (!prepared)
        return;
    if (!missingPrice.isEmpty())
        MostraMensagem(purchasePriceNotice(missingPrice));
    preview(std::move(*prepared), QStringLiteral("Previsão de Comissão"));
}

} // namespace repquib
