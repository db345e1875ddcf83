#pragma once

#include "reports/report_window.h"

namespace repquib {

// Chart of the sales people's share of the orders in a period. The report's own work overrides Relatorio.
class TRepForDet060 : public TelaRelatorio {
public:
    explicit TRepForDet060(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 60, parent) {}
};

} // namespace repquib
