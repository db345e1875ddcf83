#pragma once

#include "reports/report_window.h"

namespace repquib {

// Client debits falling due in a period. The report's own work overrides Relatorio.
class TRepForDet081 : public TelaRelatorio {
public:
    explicit TRepForDet081(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 81, parent) {}
};

} // namespace repquib
