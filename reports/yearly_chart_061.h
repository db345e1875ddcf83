#pragma once

#include "reports/report_window.h"

namespace repquib {

// Chart of three years compared month by month. The report's own work overrides Relatorio.
class TRepForDet061 : public TelaRelatorio {
public:
    explicit TRepForDet061(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 61, parent) {}
};

} // namespace repquib
