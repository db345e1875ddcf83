#pragma once

#include "platform/report/report.h"
#include "platform/report/report_data.h"
#include "printout/query_data_set.h"

#include <QString>

#include <initializer_list>

namespace repquib {

class ReportRows;
class TDMTab;
struct FilterMemos;
struct ReportRequest;

// The report of a report window: its layout from reports/layouts bound to the window's
// rows and to the own company (frxDBDatasetUsu on TUsu, opened on its first row when it
// is closed), and the title objects that every run sets.
class ReportForm {
public:
    // Layout: the file's name in reports/layouts ("report053.json"), with the style it names
    // (reports/layout_style.h). Throws ReportError.
    ReportForm(TDMTab &dm, const QString &layout, ReportRows &rows);
    // A layout over several data sets of rows (a master and its detail).
    ReportForm(TDMTab &dm, const QString &layout, std::initializer_list<report::ReportDataSet *> rows);

    report::Report &report() { return m_report; }

    // The text of a title object the report sets (Situacao, NomVen...); an object the
    // layout lacks is passed over.
    void setMemo(const QString &name, const QString &text);
    // PeriodoRel: the period as the fields show it, start + " A " + end.
    void setPeriod(const ReportRequest &request);
    // FilRepR, FilCliR, FilVenR: the filter's label when the filter is on, else blank
    // (a filter undone since an earlier run no longer shows). Objects the layout lacks
    // are passed over; a filter the window leaves out keeps its blank.
    void setFilters(const ReportRequest &request, FilterMemos memos);

    report::PreparedReport prepare() const { return m_report.prepare(); }

private:
    QueryDataSet m_company;
    report::ReportDataSets m_sets;
    report::Report m_report;
};

} // namespace repquib
