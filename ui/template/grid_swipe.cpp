/*
 * Turns vertical swipes on a grid into single-row steps, with a pause before each row.
 */
#include "ui/template/grid_swipe.h"

#include "data/shared_query.h"
#include "ui/template/swipe_tracker.h"

#include <QAbstractItemView>

namespace repquib {

void RolaGrade(const std::function<void(bool)> &step, bool up, const SwipeSteps &steps, int &stopFlag,
               const std::function<void(int)> &wait)
{
    // Cleared first because callers share the flag: a 1 left by an earlier swipe would end this
    // one before its first row.
    stopFlag = 0;
    const int limit = up ? steps.up : steps.down;
    int counter = 0;
    while (stopFlag == 0) {
        if (steps.pauseMs > 0)
            wait(steps.pauseMs);
        step(up);
        ++counter;
        // Tested after the step, so a limit of 0 still moves one row, and a flag set during wait
        // lets the row under way finish.
        if (counter >= limit)
            stopFlag = 1;
    }
}

void RolaGrade(SharedQuery &dataSet, bool up, const SwipeSteps &steps, int &stopFlag,
               const std::function<void(int)> &wait)
{
    RolaGrade([&dataSet](bool forward) { forward ? dataSet.next() : dataSet.prior(); }, up, steps, stopFlag, wait);
}

GridSwipe::GridSwipe(QAbstractItemView *grid, std::function<void(bool)> handler) : QObject(grid)
{
    new SwipeTracker(grid->viewport(), [handler = std::move(handler)](SwipeTracker::Direction direction) {
        if (direction == SwipeTracker::Direction::Up)
            handler(true);
        else if (direction == SwipeTracker::Direction::Down)
            handler(false);
    });
}

} // namespace repquib
