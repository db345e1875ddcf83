/*
 * Runs the report and the workbook of purchase price against sale, both over TCapPed. build()
 * returns the lines without a purchase price from inside the run's callback, so each method keeps
 * them in a local list and shows one notice once the run is over.
 */
#include "reports/purchase_sale_price_report_098.h"

#include "reports/order_purchase.h"
#include "reports/purchase_sale_098.h"
#include "reports/report_run.h"

namespace repquib {

TRepForDet098::TRepForDet098(TDMTab &dm, QWidget *parent)
    : TelaRelatorio(dm, 98, parent), TCapPed(PurchaseSaleReport::dataSet())
{
}

void TRepForDet098::Relatorio(const ReportRequest &request)
{
    QStringList missingPrice;
    std::optional<report::PreparedReport> prepared =
        preparaRelatorio(request, TCapPed, PurchaseSaleReport::layout(), {}, [&](ReportRun &run) {
            missingPrice = PurchaseSaleReport::build(dm(), request, TCapPed, run.progress());
        });
    // Without a prepared report the run ends here, with neither notice nor preview.
    if (!prepared)
        return;
    if (!missingPrice.isEmpty())
        MostraMensagem(purchasePriceNotice(missingPrice));
    preview(std::move(*prepared), QStringLiteral("Demonstrativo de preço de vendas x compras"));
}

void TRepForDet098::Planilha(const ReportRequest &request)
{
    QStringList missingPrice;
    exportaPlanilha(
        TCapPed, [&] { return PurchaseSaleReport::sheet(request); }, true,
        [&](ReportRun &run) { missingPrice = PurchaseSaleReport::build(dm(), request, TCapPed, run.progress()); });
    // The list is still empty if build() did not finish, and then no notice appears.
    if (!missingPrice.isEmpty())
        MostraMensagem(purchasePriceNotice(missingPrice));
}

} // namespace repquib
