#pragma once

#include "orders/cascade_discount.h"

#include <QString>

#include <vector>

class QTableWidget;

namespace repquib {

// The grids of the cascading-discount panels: one row per step, its SEQ and its
// percentage shown "##0.000".

// Titles, read-only cells, whole-row selection.
void prepareCascadeGrid(QTableWidget *grid);
// Shows the steps and stands on the last one.
void showCascadeSteps(QTableWidget *grid, const std::vector<SeqPercent> &steps);
// The percentage as the panels show it: three decimals, decimal comma.
QString cascadePercentText(double percent);

} // namespace repquib
