#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

namespace repquib {

// Lots by expiry date (Executa "IMPRIMIR"): the lots due in the period, earliest first. While
// the list is built the button counts through the lots.
class TRepForDet102 : public TelaRelatorio {
public:
    explicit TRepForDet102(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows Tlote; // the last run's lots

protected:
    void Relatorio(const ReportRequest &request) override;
};

} // namespace repquib
