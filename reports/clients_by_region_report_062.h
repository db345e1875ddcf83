#pragma once

#include "reports/report_window.h"

namespace repquib {

// Clients by region, city and district. The report's own work overrides Relatorio.
class TRepForDet062 : public TelaRelatorio {
public:
    explicit TRepForDet062(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 62, parent) {}
};

} // namespace repquib
