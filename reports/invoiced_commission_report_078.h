#pragma once

#include "reports/report_window.h"

namespace repquib {

// Commission per sales person on invoiced orders. The report's own work overrides Relatorio.
class TRepForDet078 : public TelaRelatorio {
public:
    explicit TRepForDet078(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 78, parent) {}
};

} // namespace repquib
