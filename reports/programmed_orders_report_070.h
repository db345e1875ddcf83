#pragma once

#include "reports/report_window.h"

namespace repquib {

// Orders programmed for a period. The report's own work overrides Relatorio.
class TRepForDet070 : public TelaRelatorio {
public:
    explicit TRepForDet070(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 70, parent) {}
};

} // namespace repquib
