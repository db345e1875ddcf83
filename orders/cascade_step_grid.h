#pragma once

#include "orders/cascade_discount.h"

#include <QString>

#include <optional>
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

// The percentage typed for a new step in a panel's "Desconto(%)": nothing, and no
// notice, for an empty field; a notice and nothing for what is no discount
// percentage (a number from 0 to 100).
std::optional<double> typedStepPercent(const QString &text);

} // namespace repquib
