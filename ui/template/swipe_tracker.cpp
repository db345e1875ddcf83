#include "ui/template/swipe_tracker.h"

#include <QEventPoint>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QSwipeGesture>
#include <QTouchEvent>
#include <QWidget>

#include <cmath>

namespace repquib {

namespace {

// The swipe a travel makes, if it makes one: far enough, and twice as far along one
// axis as along the other.
bool directionOf(QPointF travel, SwipeTracker::Direction &direction)
{
    const qreal dx = travel.x();
    const qreal dy = travel.y();
    if (std::abs(dy) >= SwipeTracker::kTravel && std::abs(dy) >= 2 * std::abs(dx)) {
        direction = dy < 0 ? SwipeTracker::Direction::Up : SwipeTracker::Direction::Down;
        return true;
    }
    if (std::abs(dx) >= SwipeTracker::kTravel && std::abs(dx) >= 2 * std::abs(dy)) {
        direction = dx < 0 ? SwipeTracker::Direction::Left : SwipeTracker::Direction::Right;
        return true;
    }
    return false;
}

} // namespace

SwipeTracker::SwipeTracker(QWidget *surface, std::function<void(Direction)> handler)
    : QObject(surface), m_handler(std::move(handler))
{
    surface->grabGesture(Qt::SwipeGesture);
    surface->installEventFilter(this);
}

void SwipeTracker::start(QPointF at)
{
    m_start = at;
    m_tracking = true;
    m_swiping = false;
}

bool SwipeTracker::follow(QPointF at)
{
    Direction direction{};
    if (m_tracking && !m_swiping && directionOf(at - m_start, direction))
        m_swiping = true;
    return m_swiping;
}

void SwipeTracker::finish(QPointF at)
{
    const bool swiping = follow(at);
    m_tracking = false;
    m_swiping = false;
    Direction direction{};
    m_lastSwiped = swiping && directionOf(at - m_start, direction);
    if (m_lastSwiped)
        m_handler(direction);
}

bool SwipeTracker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        // A touch the surface does not take comes again as these mouse events.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF at = mouse->globalPosition();
        if (event->type() == QEvent::MouseButtonPress) {
            if (mouse->button() == Qt::LeftButton)
                start(at);
        } else if (event->type() == QEvent::MouseMove) {
            if (m_tracking && (mouse->buttons() & Qt::LeftButton)) {
                follow(at);
                return true; // a drag moves nothing under it: it is a swipe or nothing
            }
        } else if (m_tracking && mouse->button() == Qt::LeftButton) {
            finish(at); // the release goes on: the surface sees no click, its press and release being apart
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Two quick swipes from one spot are no double click (which starts an order).
        if (m_lastSwiped) {
            start(static_cast<QMouseEvent *>(event)->globalPosition());
            return true;
        }
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->pointCount() != 1) {
            m_tracking = false; // more fingers: the platform's gesture, if any
            break;
        }
        const QPointF at = touch->point(0).globalPosition();
        if (event->type() == QEvent::TouchBegin)
            start(at);
        else if (event->type() == QEvent::TouchUpdate)
            follow(at);
        else if (m_tracking)
            finish(at);
        break;
    }
    case QEvent::Gesture: {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *swipe = static_cast<QSwipeGesture *>(gestures->gesture(Qt::SwipeGesture));
            swipe && swipe->state() == Qt::GestureFinished) {
            if (swipe->verticalDirection() == QSwipeGesture::Up)
                m_handler(Direction::Up);
            else if (swipe->verticalDirection() == QSwipeGesture::Down)
                m_handler(Direction::Down);
            else if (swipe->horizontalDirection() == QSwipeGesture::Left)
                m_handler(Direction::Left);
            else if (swipe->horizontalDirection() == QSwipeGesture::Right)
                m_handler(Direction::Right);
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace repquib
