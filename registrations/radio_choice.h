#pragma once

class QGroupBox;

namespace repquib {

// A radio group (a box of radio buttons) as a choice of one item by position.
// The chosen item's position, -1 when none is chosen.
int chosenItem(const QGroupBox *group);
// Chooses the item of a position; -1, or a position out of range, chooses none.
void chooseItem(QGroupBox *group, int index);

} // namespace repquib
