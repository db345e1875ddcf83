#pragma once

#include "reports/report_window.h"

namespace repquib {

// Share of each product in the orders of a period. The report's own work overrides Relatorio.
class TRepForDet074 : public TelaRelatorio {
public:
    explicit TRepForDet074(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 74, parent) {}
};

} // namespace repquib
