#pragma once

#include "reports/registry_list_window.h"

namespace repquib {

// The list of carriers.
class TRepForDet058 : public TelaListaCadastro {
public:
    explicit TRepForDet058(TDMTab &dm, QWidget *parent = nullptr) : TelaListaCadastro(dm, 58, parent) {}
};

} // namespace repquib
