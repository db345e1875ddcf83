// The report shell's two outputs: the report in the preview and the workbook.
#include "reports/report_window.h"

#include "reports/report_form.h"
#include "reports/report_run.h"
#include "reports/workbook_export.h"

namespace repquib {

void TelaRelatorio::imprimeRelatorio(const ReportRequest &request, ReportRows &rows, const QString &layout, const QString &title,
                                     FilterMemos memos, const std::function<void(ReportRun &)> &build,
                                     const std::function<void(ReportForm &)> &fill)
{
    // An empty optional means that the run did not complete, and then no preview opens.
    if (std::optional<report::PreparedReport> prepared = preparaRelatorio(request, rows, layout, memos, build, fill))
        preview(std::move(*prepared), title);
}

std::optional<report::PreparedReport> TelaRelatorio::preparaRelatorio(const ReportRequest &request, ReportRows &rows,
                                                                      const QString &layout, FilterMemos memos,
                                                                      const std::function<void(ReportRun &)> &build,
                                                                      const std::function<void(ReportForm &)> &fill)
{
    // Declared outside the lambda because runReport hands back only whether the run completed; the
    // result travels through the captured reference.
    report::PreparedReport prepared;
    const bool done = runReport(*this, [&](ReportRun &run) {
        // build fills rows before the form is made from them. The report's own fill comes after
        // the period and the filters and before prepare, the last moment at which it can still
        // affect the result.
        build(run);
        ReportForm form(dm(), layout, rows);
        form.setPeriod(request);
        form.setFilters(request, memos);
        if (fill)
            fill(form);
        prepared = form.prepare();
    });
    if (!done)
        return std::nullopt;
    return prepared;
}

void TelaRelatorio::exportaPlanilha(ReportRows &rows, const std::function<WorkbookSheet()> &sheet, bool notice,
                                    const std::function<void(ReportRun &)> &build)
{
    QString path;
    const bool done = runReport(*this, [&](ReportRun &run) {
        build(run);
        // sheet is a function rather than a value so that it is called after build and can use
        // what the run has worked out.
        path = writeWorkbook(sheet(), rows, run.progress());
    });
    // A run that did not complete shows no message and opens no file.
    if (!done)
        return;
    if (notice)
        MostraMensagem(workbookDoneMessage(path));
    // The workbook opens with or without the notice; the notice only comes first.
    openReportFile(path);
}

} // namespace repquib
