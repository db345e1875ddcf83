#pragma once

#include "reports/report_window.h"

namespace repquib {

// Orders taken in a period. The report's own work overrides Relatorio.
class TRepForDet053 : public TelaRelatorio {
public:
    explicit TRepForDet053(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 53, parent) {}
};

} // namespace repquib
