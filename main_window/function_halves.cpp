/*
 * Splits a list of widget groups at the first one whose bottom edge passes the scroll view, gives
 * the scroll position of either half and shows or hides its widgets, working the split out again
 * from the current geometry at each call.
 */
#include "main_window/function_halves.h"

#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace repquib {

namespace {

// Room kept above the first group of the lower half.
constexpr int kGap = 4;

} // namespace

FunctionHalves::FunctionHalves(QScrollArea &panel, QList<Group> groups) : m_panel(panel), m_groups(std::move(groups)) {}

QRect FunctionHalves::area(const Group &group)
{
    QRect united;
    for (const QWidget *widget : group)
        united = united.united(widget->geometry());
    return united;
}

int FunctionHalves::firstLowerGroup() const
{
    const int view = m_panel.viewport()->height();
    // QRect::bottom() is top + height - 1: in a view 400 high, a group at 300 with height 100 ends
    // at 399 and fits, while height 101 gives 400 and opens the lower half.
    const auto cut = std::find_if(m_groups.cbegin(), m_groups.cend(),
                                  [view](const Group &group) { return area(group).bottom() >= view; });
    return static_cast<int>(cut - m_groups.cbegin());
}

int FunctionHalves::top(bool lower) const
{
    const int first = firstLowerGroup();
    if (!lower || first == m_groups.size())
        return 0;
    return std::max(0, area(m_groups.at(first)).top() - kGap);
}

void FunctionHalves::showGroupsOf(bool lower)
{
    const int first = firstLowerGroup();
    for (int i = 0; i < m_groups.size(); ++i) {
        // With every group fitting the view, both halves show them all.
        const bool shown = first == m_groups.size() || (i >= first) == lower;
        for (QWidget *widget : m_groups.at(i))
            widget->setVisible(shown);
    }
}

} // namespace repquib
