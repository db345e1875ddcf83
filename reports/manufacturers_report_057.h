#pragma once

#include "reports/report_window.h"

namespace repquib {

// The list of represented manufacturers. The report's own work overrides Relatorio.
class TRepForDet057 : public TelaRelatorio {
public:
    explicit TRepForDet057(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 57, parent) {}
};

} // namespace repquib
