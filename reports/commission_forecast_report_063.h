#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

namespace repquib {

// Commission forecast: the report (Executa "IMPRIMIR") of the orders dated in the period,
// each with the commission its items' margins should bring. The products found without a
// purchase price are named in one notice after the run.
class TRepForDet063 : public TelaRelatorio {
public:
    explicit TRepForDet063(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TCapPed; // the last run's orders

protected:
    void Relatorio(const ReportRequest &request) override;
};

} // namespace repquib
