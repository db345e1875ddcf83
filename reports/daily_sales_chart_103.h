#pragma once

#include "reports/report_window.h"

namespace repquib {

// Chart of the sales per day in a period. The report's own work overrides Relatorio.
class TRepForDet103 : public TelaRelatorio {
public:
    explicit TRepForDet103(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 103, parent) {}
};

} // namespace repquib
