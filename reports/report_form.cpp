#include "reports/report_form.h"

#include "data/dmtab.h"
#include "platform/report/report_loader.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"
#include "reports/workbook_export.h"

namespace repquib {

namespace {

report::ReportDataSets &bind(report::ReportDataSets &sets, report::ReportDataSet &company, report::ReportDataSet &rows)
{
    sets.add(rows);
    sets.add(company);
    return sets;
}

void setMemo(report::Report &report, const QString &name, const QString &text)
{
    if (report::ReportObject *memo = report.FindObject(name))
        memo->setText(text);
}

} // namespace

ReportForm::ReportForm(TDMTab &dm, const QString &layout, ReportRows &rows)
    : m_company(QStringLiteral("frxDBDatasetUsu"), dm.TUsu, QStringList{QStringLiteral("NOME")}),
      m_report(report::ReportLoader(bind(m_sets, m_company, rows)).loadFile(QStringLiteral(":/reports/layouts/") + layout))
{
    if (!dm.TUsu.isActive()) {
        dm.TUsu.open();
        dm.TUsu.first();
    }
}

void ReportForm::setPeriod(const ReportRequest &request)
{
    if (request.periodos.isEmpty())
        return;
    setMemo(m_report, QStringLiteral("PeriodoRel"), periodText(request.periodos[0].inicio, request.periodos[0].fim));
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
        const bool on = f.shown && label != SelectionFilterValues::semFiltro();
        setMemo(m_report, QString::fromLatin1(f.memo), on ? label : QString());
    }
}

} // namespace repquib
