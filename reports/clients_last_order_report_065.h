#pragma once

#include "reports/report_window.h"

namespace repquib {

// Clients by region, city and district with each one's last order. The report's own work overrides Relatorio.
class TRepForDet065 : public TelaRelatorio {
public:
    explicit TRepForDet065(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 65, parent) {}
};

} // namespace repquib
