#pragma once

#include "reports/report_window.h"

namespace repquib {

// Stock entries in detail. The report's own work overrides Relatorio.
class TRepForDet100 : public TelaRelatorio {
public:
    explicit TRepForDet100(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 100, parent) {}
};

} // namespace repquib
