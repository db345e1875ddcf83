#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

class QCheckBox;

namespace repquib {

// Commissions posted per sales person: the report (Executa "IMPRIMIR") of the commission
// movements dated in the period, grouped by manufacturer, whose four check boxes hide
// columns of the printout at the next run.
class TRepForDet078 : public TelaRelatorio {
public:
    explicit TRepForDet078(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TComVen; // the last run's movements

    QCheckBox *ValPed = nullptr;    // hides the order value
    QCheckBox *ComRep = nullptr;    // hides the manufacturer's percentage
    QCheckBox *ComVen = nullptr;    // hides the sales person's percentage
    QCheckBox *ValComRep = nullptr; // hides the manufacturer's commission and its sums

protected:
    void Relatorio(const ReportRequest &request) override;
};

} // namespace repquib
