#pragma once

#include "reports/report_window.h"

namespace repquib {

// The client list, by sales person and segment. The report's own work overrides Relatorio.
class TRepForDet055 : public TelaRelatorio {
public:
    explicit TRepForDet055(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 55, parent) {}
};

} // namespace repquib
