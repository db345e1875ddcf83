#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

namespace repquib {

// Chart of the sales people's share of the orders in a period: one bar per sales person.
class TRepForDet060 : public TelaRelatorio {
public:
    explicit TRepForDet060(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TCapPed; // the last run's shares, shown by the hidden grid

protected:
    void Relatorio(const ReportRequest &request) override;
};

} // namespace repquib
