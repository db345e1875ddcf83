#pragma once

#include "reports/report_rows.h"
#include "reports/report_window.h"

namespace repquib {

// Chart of the own company's sales per day in a period: a line with one point per day
// with orders, beside the grid of the days and their sums.
class TRepForDet103 : public TelaRelatorio {
public:
    explicit TRepForDet103(TDMTab &dm, QWidget *parent = nullptr);

    ReportRows TCapPed; // the last run's days
    int CodRep = 0;
    int CodRepFil = 0;

protected:
    void Relatorio(const ReportRequest &request) override;
};

} // namespace repquib
