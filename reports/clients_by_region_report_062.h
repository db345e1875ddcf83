#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

namespace repquib {

// Clients by region, city and district: "IMPRIMIR" prints the active clients of the
// region chosen (of every region with none), grouped by city and district, a card each.
class TRepForDet062 : public TelaRelatorio {
public:
    explicit TRepForDet062(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TClientes; // the last run's clients

protected:
    void Relatorio(const ReportRequest &request) override;
};

} // namespace repquib
