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
// The same over any rows: step(true) moves one row forward, step(false) one back.
void RolaGrade(const std::function<void(bool forward)> &step, bool up, const SwipeSteps &steps, int &stopFlag,
               const std::function<void(int)> &wait);

// Sends the up and down swipes on a grid (one finger, a mouse drag or the
// platform's gesture) to a handler; up is true for a swipe up.
class GridSwipe : public QObject {
    Q_OBJECT
public:
    GridSwipe(QAbstractItemView *grid, std::function<void(bool up)> handler);
};

} // namespace repquib
