#pragma once

#include "reports/registry_list_window.h"

namespace repquib {

// The list of sales people.
class TRepForDet056 : public TelaListaCadastro {
public:
    explicit TRepForDet056(TDMTab &dm, QWidget *parent = nullptr) : TelaListaCadastro(dm, 56, parent) {}
};

} // namespace repquib
