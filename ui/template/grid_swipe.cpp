#include "ui/template/grid_swipe.h"

#include "data/shared_query.h"

#include <QAbstractItemView>
#include <QGestureEvent>
#include <QSwipeGesture>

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

GridSwipe::GridSwipe(QAbstractItemView *grid, std::function<void(bool)> handler)
    : QObject(grid), m_handler(std::move(handler))
{
    grid->viewport()->grabGesture(Qt::SwipeGesture);
    grid->viewport()->installEventFilter(this);
}

bool GridSwipe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *swipe = static_cast<QSwipeGesture *>(gestures->gesture(Qt::SwipeGesture));
            swipe && swipe->state() == Qt::GestureFinished) {
            if (swipe->verticalDirection() == QSwipeGesture::Up)
                m_handler(true);
            else if (swipe->verticalDirection() == QSwipeGesture::Down)
                m_handler(false);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace repquib
