#pragma once

#include "reports/registry_list_window.h"

namespace repquib {

// The list of represented manufacturers, the own company among them.
class TRepForDet057 : public TelaListaCadastro {
public:
    explicit TRepForDet057(TDMTab &dm, QWidget *parent = nullptr) : TelaListaCadastro(dm, 57, parent) {}
};

} // namespace repquib
