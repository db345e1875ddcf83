#pragma once

#include <QList>
#include <QRect>

class QScrollArea;
class QWidget;

namespace repquib {

// The two halves of the main window's function panel (ScrollBox1), which is taller than its
// view. A half is made of whole groups of buttons, each group with its heading: the upper half
// holds the groups that fit the view from the top, the lower half starts at the first group that
// does not. The groups of the other half are hidden, so no group ever shows cut or without its
// heading, whatever the screen makes of the view.
class FunctionHalves {
public:
    // A group: its heading first (when it has one), then its buttons, in the order shown.
    using Group = QList<QWidget *>;

    FunctionHalves(QScrollArea &panel, QList<Group> groups);

    // The vertical position of the panel that shows the half.
    int top(bool lower) const;
    // Shows the groups of the half and hides those of the other one.
    void showGroupsOf(bool lower);

private:
    // The index of the first group of the lower half; the number of groups when all fit.
    int firstLowerGroup() const;
    static QRect area(const Group &group);

    QScrollArea &m_panel;
    QList<Group> m_groups;
};

} // namespace repquib
