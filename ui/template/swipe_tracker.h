#pragma once

#include <QObject>
#include <QPointF>

#include <functional>

class QWidget;

namespace repquib {

// Recognises swipes on a surface (a grid's viewport, a workspace): a one-finger
// touch or a drag with the left mouse button that travels far enough, mostly along
// one axis, and the platform's own swipe gesture. The press and the release pass to
// the surface (a click picks a row); the moves of a drag do not (they would drag the
// selection along), nor does the double click that a second quick swipe makes.
class SwipeTracker : public QObject {
    Q_OBJECT
public:
    enum class Direction { Up, Down, Left, Right };
    // The travel, in pixels, from which a drag is a swipe.
    static constexpr int kTravel = 40;

    SwipeTracker(QWidget *surface, std::function<void(Direction)> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start(QPointF at);
    // True once the travel so far makes the drag a swipe.
    bool follow(QPointF at);
    void finish(QPointF at);

    std::function<void(Direction)> m_handler;
    QPointF m_start;
    bool m_tracking = false;
    bool m_swiping = false;
    bool m_lastSwiped = false; // the last press ended in a swipe
};

} // namespace repquib
