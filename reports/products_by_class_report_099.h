#pragma once

#include "reports/report_window.h"

namespace repquib {

// Products by class with their lots. The report's own work overrides Relatorio.
class TRepForDet099 : public TelaRelatorio {
public:
    explicit TRepForDet099(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 99, parent) {}
};

} // namespace repquib
