#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

namespace repquib {

// Stock entries in detail (Executa2 "IMPRIMIR RELATÓRIO"): the items of the stock-entry
// invoices dated in the period, grouped by product.
class TRepForDet100 : public TelaRelatorio {
public:
    explicit TRepForDet100(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TAnaEnt; // the last run's items

protected:
    void Relatorio(const ReportRequest &request) override;
};

} // namespace repquib
