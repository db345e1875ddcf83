#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

namespace repquib {

// Purchase price against sale: the report (Executa "IMPRIMIR") and the workbook
// (SpeedButton2 "PARA O EXCEL") of the orders dated in the period, each with its value,
// the purchase value of its items and the difference. The lines found without a purchase
// price are named in one notice after the run.
class TRepForDet098 : public TelaRelatorio {
public:
    explicit TRepForDet098(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TCapPed; // the last run's orders

protected:
    void Relatorio(const ReportRequest &request) override;
    void Planilha(const ReportRequest &request) override;
};

} // namespace repquib
