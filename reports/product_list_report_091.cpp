/*
 * Runs the price list from its window, for print and for the workbook. Both ways fill the same
 * member rows through one helper, which also records the price column titles and their count. The
 * printed report needs that count before its form can be created, because the number of columns
 * decides the layout.
 */
#include "reports/product_list_report_091.h"

#include "reports/product_list_091.h"
#include "reports/report_form.h"
#include "reports/report_request.h"
#include "reports/report_run.h"

namespace repquib {

// The fields of TLisPre are set once here; each run only replaces its rows.
TRepForDet091::TRepForDet091(TDMTab &dm, QWidget *parent) : TelaRelatorio(dm, 91, parent), TLisPre(ProductListReport::dataSet())
{
}

// The count is zeroed first, so it doesn't keep an earlier run's value if build throws; it is set
// again only from the titles build returned.
void TRepForDet091::montaListaPrecos(const ReportRequest &request, ReportRun &run)
{
    PorVariosPreco = 0;
    TT = ProductListReport::build(dm(), request.filtros, TLisPre, run.progress());
    PorVariosPreco = static_cast<int>(TT.size());
}

void TRepForDet091::Relatorio(const ReportRequest &request)
{
    // Declared outside the lambda so that the prepared pages outlive the run and can be handed to
    // the preview.
    report::PreparedReport prepared;
    const bool done = runReport(*this, [&](ReportRun &run) {
        montaListaPrecos(request, run);
        ReportForm form(dm(), ProductListReport::layout(PorVariosPreco), TLisPre);
        // The collection stands where the other reports name the client.
        const SelectionFilterValues &filters = request.filtros;
        form.setMemo(QStringLiteral("FilRepR"), QString());
        form.setMemo(QStringLiteral("FilCliR"), filters.isSet(Filtro::Colecao) ? filters.label(Filtro::Colecao) : QString());
        form.setMemo(QStringLiteral("FilClaR"), filters.isSet(Filtro::Classe) ? filters.label(Filtro::Classe) : QString());
        for (int i = 0; i < TT.size(); ++i)
            form.setMemo(QStringLiteral("TIT%1").arg(i + 1), TT[i]);
        // As many price columns as price tables: a layout's spare column prints nothing,
        // not even its heading.
        for (int i = static_cast<int>(TT.size()) + 1; i <= ProductListReport::kMaxPriceColumns; ++i) {
            // Heading and value are hidden as a pair, before prepare lays the pages out. With 3
            // tables the four-column layout is in use and TIT4 and P4 are hidden; names the layout
            // doesn't have are passed over by the null check.
            for (const QString &name : {QStringLiteral("TIT%1").arg(i), QStringLiteral("P%1").arg(i)}) {
                if (report::ReportObject *object = form.report().FindObject(name))
                    object->visible = false;
            }
        }
        prepared = form.prepare();
    });
    if (done)
        preview(std::move(prepared), QStringLiteral("Lista de Preços"));
}

void TRepForDet091::Planilha(const ReportRequest &request)
{
    exportaPlanilha(
        TLisPre, [&] { return ProductListReport::sheet(request.filtros); }, true,
        [&](ReportRun &run) { montaListaPrecos(request, run); });
}

} // namespace repquib
