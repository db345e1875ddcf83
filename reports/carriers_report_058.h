#pragma once

#include "reports/report_window.h"

namespace repquib {

// The list of carriers. The report's own work overrides Relatorio.
class TRepForDet058 : public TelaRelatorio {
public:
    explicit TRepForDet058(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 58, parent) {}
};

} // namespace repquib
