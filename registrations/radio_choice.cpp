/*
 * Reads and sets the choice in a box of radio buttons by position, which is the button's place
 * among the box's direct children. That is normally creation order, and raising or lowering a
 * button changes it.
 */
#include "registrations/radio_choice.h"

#include <QGroupBox>
#include <QRadioButton>

namespace repquib {

namespace {

QList<QRadioButton *> itemsOf(const QGroupBox *group)
{
    return group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
}

} // namespace

int chosenItem(const QGroupBox *group)
{
    const QList<QRadioButton *> items = itemsOf(group);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i)->isChecked())
            return static_cast<int>(i);
    }
    return -1;
}

void chooseItem(QGroupBox *group, int index)
{
    const QList<QRadioButton *> items = itemsOf(group);
    if (index >= 0 && index < items.size()) {
        items.at(index)->setChecked(true);
        return;
    }
    // Exclusive buttons cannot all be cleared one by one.
    for (QRadioButton *item : items) {
        // Qt keeps one button of an exclusive group checked, so exclusivity is lifted while this
        // one is cleared.
        item->setAutoExclusive(false);
        item->setChecked(false);
        item->setAutoExclusive(true);
    }
}

} // namespace repquib
