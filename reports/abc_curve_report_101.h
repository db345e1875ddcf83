#pragma once

#include "reports/report_window.h"

namespace repquib {

// ABC curve for purchasing, over three periods. The report's own work overrides Relatorio.
class TRepForDet101 : public TelaRelatorio {
public:
    explicit TRepForDet101(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 101, parent) {}
};

} // namespace repquib
