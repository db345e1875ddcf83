#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

#include <QStringList>

namespace repquib {

// The product list by collection and class: the report (Executa2 "IMPRIMIR RELATÓRIO") in
// the layout that fits its number of further price columns, and the workbook (SpeedButton2
// "PARA O EXCEL"). Both runs set CodRepFil to 1 first: the own company's catalogue.
class TRepForDet091 : public TelaRelatorio {
public:
    explicit TRepForDet091(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TLisPre;       // the last run's products
    QStringList TT;           // the titles of its further price columns, TT1 onwards
    int PorVariosPreco = 0;   // how many there are

protected:
    void Relatorio(const ReportRequest &request) override;
    void Planilha(const ReportRequest &request) override;

private:
    void montaListaPrecos(const ReportRequest &request, ReportRun &run);
};

} // namespace repquib
