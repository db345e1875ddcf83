// The report shell's two outputs: the report in the preview and the workbook.
#include "reports/report_window.h"

#include "reports/report_form.h"
#include "reports/report_run.h"
#include "reports/workbook_export.h"

namespace repquib {

void TelaRelatorio::imprimeRelatorio(const ReportRequest &request, ReportRows &rows, const QString &layout, const QString &title,
                                     FilterMemos memos, const std::function<void(ReportRun &)> &build)
{
    report::PreparedReport prepared;
    const bool done = runReport(*this, [&](ReportRun &run) {
        build(run);
        ReportForm form(dm(), layout, rows);
        form.setPeriod(request);
        form.setFilters(request, memos);
        prepared = form.prepare();
    });
    if (done)
        preview(std::move(prepared), title);
}

void TelaRelatorio::exportaPlanilha(ReportRows &rows, const std::function<WorkbookSheet()> &sheet, bool notice,
                                    const std::function<void(ReportRun &)> &build)
{
    QString path;
    const bool done = runReport(*this, [&](ReportRun &run) {
        build(run);
        path = writeWorkbook(sheet(), rows, run.progress());
    });
    if (!done)
        return;
    if (notice)
        MostraMensagem(workbookDoneMessage());
    openReportFile(path);
}

} // namespace repquib
