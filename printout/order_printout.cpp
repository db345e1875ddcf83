/*
 * Turns the order on which QCapPed stands into a preview or a PDF. The data is loaded first, as
 * that yields the order number and the layout; then the order's figures are set, the layout is
 * filled and the report is prepared. The policy varies the folder, the loading, the notice and the
 * filling, while the caller's PrintoutFields carry inputs in and the folder and file name out.
 */
#include "printout/order_printout.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "orders/order_figures_reading.h"
#include "platform/report/report_preview.h"
#include "printout/fill_rules.h"
#include "printout/fillers.h"
#include "printout/printout_fields.h"
#include "printout/printout_folder.h"
#include "printout/printout_policy.h"
#include "printout/report_data_module.h"
#include "ui/template/message_window.h"

#include <QDir>

namespace repquib {

QString noLayoutMessage(int pedido)
{
    return QStringLiteral("NÃO HÁ MODELO DE IMPRESSÃO PARA O PEDIDO %1").arg(pedido);
}

QString ImprimePedido(TDMTab &dm, PrintoutFields &fields, const PrintoutOptions &options)
{
    return ImprimePedido(dm, fields, orderWindowPrintoutPolicy(), options);
}

QString ImprimePedido(TDMTab &dm, PrintoutFields &fields, const PrintoutPolicy &policy, const PrintoutOptions &options)
{
    // Output folder, unless the window only previews.
    if (!policy.isPreviewOnly()) {
        fields.SCaminho = policy.outputFolder(dm);
        ensurePrintoutFolder(fields.SCaminho);
    }

    // The report data module lives for this printout only.
    TDmRel dmRel(dm);

    const OrderPrintoutLayout loaded = CarregaDadosPedido(dm, fields, policy);
    const int layout = loaded.layout;
    const int pedido = loaded.pedido;
    // A preview-only window writes no PDF even with EmPdf 9, as SCaminho was not set for it above.
    const bool toPdf = fields.EmPdf == 9 && !policy.isPreviewOnly();
    const QDateTime now = options.now.isValid() ? options.now : QDateTime::currentDateTime();
    if (layout == 0 || !TDmRel::hasDefinition(layout)) {
        // Clears a name left by an earlier PDF, so that the caller does not take it for this
        // order's.
        if (toPdf)
            fields.SArquivo.clear();
        if (policy.showsNoLayoutNotice())
            MostraMensagem(noLayoutMessage(pedido));
        return QString();
    }

    // The figures must be in place before prepare() reads the header's totals.
    dmRel.setOrderFigures(readOrderFigures(dm.DalmorQuib, pedido, ManufacturerFlags(fields.ParEmp)));
    report::Report &report = *dmRel.frxReport(layout);
    FillContext context{dm, report, fields};
    PreencheRelatorio(context, layout, policy);

    const QDate printDate = options.printDate.isValid() ? options.printDate : QDate::currentDate();
    const QString title = QStringLiteral("Pedido %1").arg(pedido);
    if (toPdf) {
        // For a base name X the file is X.pdf in SCaminho: the returned path has the extension,
        // SArquivo does not.
        const QString baseName = pdfBaseName(pedido, now);
        dmRel.frxPDFExport1.FileName = baseName + QStringLiteral(".pdf");
        dmRel.frxPDFExport1.DefaultPath = fields.SCaminho;
        dmRel.frxPDFExport1.ShowDialog = false;
        const QString path = QDir(fields.SCaminho).filePath(dmRel.frxPDFExport1.FileName);
        report::savePdf(report.prepare(printDate), path);
        fields.SArquivo = baseName; // handed on only once the file is complete
        return path;
    }
    report::PreparedReport prepared = report.prepare(printDate);
    if (options.preview)
        options.preview(std::move(prepared), title);
    else
        report::ReportPreviewWindow::showModal(std::move(prepared), title, options.parent);
    return QString();
}

} // namespace repquib
