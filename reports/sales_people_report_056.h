#pragma once

#include "reports/report_window.h"

namespace repquib {

// The list of sales people. The report's own work overrides Relatorio.
class TRepForDet056 : public TelaRelatorio {
public:
    explicit TRepForDet056(TDMTab &dm, QWidget *parent = nullptr) : TelaRelatorio(dm, 56, parent) {}
};

} // namespace repquib
