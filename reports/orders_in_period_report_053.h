#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

namespace repquib {

// Orders effected in a period: the report (Executa2 "IMPRIMIR RELATÓRIO") and the
// workbook (SpeedButton2 "PARA O EXCEL") of the orders dated in the period.
class TRepForDet053 : public TelaRelatorio {
public:
    explicit TRepForDet053(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TCapPed; // the last run's orders

protected:
    void Relatorio(const ReportRequest &request) override;
    void Planilha(const ReportRequest &request) override;
};

} // namespace repquib
