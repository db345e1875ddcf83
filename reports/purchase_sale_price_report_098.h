#pragma once

#include "reports/report_window.h"

namespace repquib {

// Purchase price against sale price of the orders in a period. The report's own work overrides Relatorio.
class TRepForDet098 : public TelaRelatorio {
public:
    explicit TRepForDet098(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 98, parent) {}
};

} // namespace repquib
