#pragma once

#include "reports/report_window.h"

namespace repquib {

// Lots by expiry date. The report's own work overrides Relatorio.
class TRepForDet102 : public TelaRelatorio {
public:
    explicit TRepForDet102(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 102, parent) {}
};

} // namespace repquib
