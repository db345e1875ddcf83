#include "ui/template/grid_swipe.h"

#include "data/shared_query.h"
#include "ui/template/swipe_tracker.h"

#include <QAbstractItemView>

namespace repquib {

void RolaGrade(SharedQuery &dataSet, bool up, const SwipeSteps &steps, int &stopFlag,
               const std::function<void(int)> &wait)
{
    stopFlag = 0;
    const int limit = up ? steps.up : steps.down;
    int counter = 0;
    while (stopFlag == 0) {
        if (steps.pauseMs > 0)
            wait(steps.pauseMs);
        if (up)
            dataSet.next();
        else
            dataSet.prior();
        ++counter;
        if (counter >= limit)
            stopFlag = 1;
    }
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
