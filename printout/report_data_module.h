#pragma once

#include "platform/report/report.h"
#include "platform/report/report_data.h"
#include "printout/query_data_set.h"

#include "orders/order_figures.h"

#include <QObject>

#include <array>
#include <map>
#include <memory>

namespace repquib {

class TDMTab;
class OrderHeaderDataSet;

// Where and how the order PDF is written.
struct PdfExportSettings {
    QString FileName;    // base name with extension
    QString DefaultPath; // folder
    bool ShowDialog = false;
};

// The report data module of the order printout: the nine data sets that expose the
// shared queries to the 22 order layouts, the layouts themselves (read from their
// definition files when first asked for) and the PDF export settings. A new one is
// made for every printout, so each starts from the stored definitions.
class TDmRel : public QObject {
    Q_OBJECT
public:
    static constexpr int LayoutCount = 22;

    explicit TDmRel(TDMTab &dm, QObject *owner = nullptr);
    ~TDmRel() override;

    // frxDBDataset1 to frxDBDataset9.
    QueryDataSet &frxDBDataset(int number) const;
    // The totals the layouts print (frxDBDataset1's "TotalPedido" and the others).
    void setOrderFigures(const OrderFigures &figures);
    const report::ReportDataSets &dataSets() const { return m_sets; }

    // Layout 1 to 22 (frxReport1...), loaded on first use; null while the layout has
    // no definition file. Throws ReportError for a definition that does not load.
    report::Report *frxReport(int number);

    // Whether the layout has a definition file.
    static bool hasDefinition(int number);
    static QString definitionPath(int number);

    PdfExportSettings frxPDFExport1;

private:
    std::array<std::unique_ptr<QueryDataSet>, 9> m_dataSets;
    OrderHeaderDataSet *m_header = nullptr; // frxDBDataset1
    report::ReportDataSets m_sets;
    std::map<int, std::unique_ptr<report::Report>> m_reports;
};

} // namespace repquib
