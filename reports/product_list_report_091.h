#pragma once

#include "reports/report_window.h"

namespace repquib {

// The product list by collection and class. The report's own work overrides Relatorio.
class TRepForDet091 : public TelaRelatorio {
public:
    explicit TRepForDet091(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 91, parent) {}
};

} // namespace repquib
