#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

namespace repquib {

// Programmed orders: the report (Executa2 "IMPRIMIR RELATÓRIO", by programmed date) and
// the workbook (SpeedButton2 "PARA O EXCEL", by order number) of the programmed follow-up
// orders whose programmed date lies in the period.
class TRepForDet070 : public TelaRelatorio {
public:
    explicit TRepForDet070(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TCapPed; // the last run's orders

protected:
    void Relatorio(const ReportRequest &request) override;
    void Planilha(const ReportRequest &request) override;
};

} // namespace repquib
