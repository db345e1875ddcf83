#pragma once

#include <QObject>

#include <functional>

class QAbstractItemView;

namespace repquib {

class SharedQuery;

// How far a vertical swipe moves a grid's data set, and the pause between rows.
struct SwipeSteps {
    int up = 16;     // rows forward on an upward swipe
    int down = 31;   // rows back on a downward swipe
    int pauseMs = 10; // 0: no pause
};

// Moves the data set row by row for a swipe: up goes forward, down back. wait(ms)
// runs before each row when there is a pause (the window repaints there). Sets
// stopFlag to 1 at the end; a swipe that sets it meanwhile stops this one.
void RolaGrade(SharedQuery &dataSet, bool up, const SwipeSteps &steps, int &stopFlag,
               const std::function<void(int)> &wait);

// Sends the standard up and down swipes on a grid to a handler; other gestures pass.
class GridSwipe : public QObject {
    Q_OBJECT
public:
    GridSwipe(QAbstractItemView *grid, std::function<void(bool up)> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(bool)> m_handler;
};

} // namespace repquib
