#pragma once

#include "reports/report_window.h"

namespace repquib {

// Commission forecast of the orders in a period. The report's own work overrides Relatorio.
class TRepForDet063 : public TelaRelatorio {
public:
    explicit TRepForDet063(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 63, parent) {}
};

} // namespace repquib
