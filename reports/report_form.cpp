/*
 * Binds a layout to its data sets and sets the title texts of a run. The constructor gathers the
 * row sets and the company's set, loads the styled layout against them and then makes sure TUsu is
 * open. The setters change objects of the loaded report, so they must be called before prepare().
 */
#include "reports/report_form.h"

#include "data/dmtab.h"
#include "platform/report/report_loader.h"
#include "reports/layout_style.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"
#include "reports/workbook_export.h"

namespace repquib {

namespace {

// Returns the sets it was given so that they can be filled inside the constructor's initializer
// list, before the loader uses them. This relies on m_sets being declared ahead of m_report.
report::ReportDataSets &bindReportSets(report::ReportDataSets &sets, report::ReportDataSet &company,
                             std::initializer_list<report::ReportDataSet *> rows)
{
    for (report::ReportDataSet *set : rows)
        sets.add(*set);
    sets.add(company);
    return sets;
}

} // namespace

ReportForm::ReportForm(TDMTab &dm, const QString &layout, ReportRows &rows) : ReportForm(dm, layout, {&rows}) {}

ReportForm::ReportForm(TDMTab &dm, const QString &layout, std::initializer_list<report::ReportDataSet *> rows)
    : m_company(QStringLiteral("frxDBDatasetUsu"), dm.TUsu, QStringList{QStringLiteral("NOME")}),
      m_report(report::ReportLoader(bindReportSets(m_sets, m_company, rows))
                   .load(styledLayout(QStringLiteral(":/reports/layouts/"), layout), QStringLiteral(":/reports/layouts/") + layout))
{
    // A table that is already open keeps its current row.
    if (!dm.TUsu.isActive()) {
        dm.TUsu.open();
        dm.TUsu.first();
    }
}

void ReportForm::setMemo(const QString &name, const QString &text)
{
    if (report::ReportObject *memo = m_report.FindObject(name))
        memo->setText(text);
}

void ReportForm::setPeriod(const ReportRequest &request)
{
    // Without a period the memo keeps the layout's own text; with several, only the first pair is
    // shown.
    if (request.periodos.isEmpty())
        return;
    setMemo(QStringLiteral("PeriodoRel"), periodText(request.periodos[0].inicio, request.periodos[0].fim));
}

void ReportForm::setFilters(const ReportRequest &request, FilterMemos memos)
{
    const struct {
        const char *memo;
        Filtro filtro;
        bool shown;
    } filters[] = {{"FilRepR", Filtro::Representada, memos.manufacturer},
                   {"FilCliR", Filtro::Cliente, memos.client},
                   {"FilVenR", Filtro::Vendedor, memos.salesPerson}};
    for (const auto &f : filters) {
        const QString label = request.filtros.label(f.filtro);
        // A memo is blanked both when the window leaves the filter out and when its label is the
        // one for no filter.
        const bool on = f.shown && label != SelectionFilterValues::semFiltro();
        setMemo(QString::fromLatin1(f.memo), on ? label : QString());
    }
}

} // namespace repquib
