#pragma once

#include "data/mem_dataset.h"

#include <vector>

namespace repquib {

// Field lists of the shared in-memory data sets, in packet order.
std::vector<FieldDef> cdsPedidoFields();
std::vector<FieldDef> cdsItemFields();
std::vector<FieldDef> cdsPerMulFields();
std::vector<FieldDef> cdsPerMulFinFields();
std::vector<FieldDef> cdsCliFields();

} // namespace repquib
