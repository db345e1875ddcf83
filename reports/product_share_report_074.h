#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

namespace repquib {

// Most sold products: the report (Executa2 "IMPRIMIR RELATÓRIO") and the workbook
// (SpeedButton2 "PARA O EXCEL") of the own company's products sold in the period, each
// with its share of all pieces. Both runs set CodRepFil to 1 first.
class TRepForDet074 : public TelaRelatorio {
public:
    explicit TRepForDet074(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TRepresentatividade; // the last run's products
    double QtdTot = 0;              // the pieces of all items the last run read

protected:
    void Relatorio(const ReportRequest &request) override;
    void Planilha(const ReportRequest &request) override;
};

} // namespace repquib
