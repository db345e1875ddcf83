#pragma once

#include "ui/template/message_window.h"

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace repquib::testing {

// Keys and clicks as a user makes them: through the window system, keys to the window that has
// the keyboard and clicks to the window under the pointer, so that a window that takes no input
// at that moment does not get them (QTest's widget overloads hand an event straight to a widget).

// Types the characters ('\t' is Tab) at the window that has the keyboard.
inline void typeAsUser(const QString &keys)
{
    for (const QChar c : keys) {
        QWindow *window = QGuiApplication::focusWindow();
        ASSERT_NE(window, nullptr) << "no window has the keyboard";
        QTest::keyClick(window, c.toLatin1());
    }
}

inline void keyAsUser(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow *window = QGuiApplication::focusWindow();
    ASSERT_NE(window, nullptr) << "no window has the keyboard";
    QTest::keyClick(window, key, modifiers);
}

// A left click at a point of the widget.
inline void clickAsUserAt(QWidget *widget, QPoint point)
{
    QWidget *top = widget->window();
    QWindow *window = top->windowHandle();
    ASSERT_NE(window, nullptr) << "the widget's window is not shown";
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, widget->mapTo(top, point));
}

// A left click in the middle of the widget.
inline void clickAsUser(QWidget *widget)
{
    clickAsUserAt(widget, widget->rect().center());
}

// Where a user clicks into a field: near its left end, in its middle or near its right end.
enum class ClickPlace { Left, Middle, Right };

inline QPoint pointIn(const QWidget &widget, ClickPlace place)
{
    const QRect inside = widget.rect().adjusted(4, 0, -4, 0);
    switch (place) {
    case ClickPlace::Left:
        return {inside.left(), inside.center().y()};
    case ClickPlace::Middle:
        return inside.center();
    case ClickPlace::Right:
        break;
    }
    return {inside.right(), inside.center().y()};
}

inline const char *nameOf(ClickPlace place)
{
    switch (place) {
    case ClickPlace::Left:
        return "left";
    case ClickPlace::Middle:
        return "middle";
    case ClickPlace::Right:
        break;
    }
    return "right";
}

// Runs the steps once, as the user, when the next notice has come up and a window has the
// keyboard (from inside the notice's wait).
class OnNextNotice {
public:
    explicit OnNextNotice(std::function<void()> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (!RepMenFor || !RepMenFor->isVisible() || !QGuiApplication::focusWindow())
                return;
            m_timer.stop();
            m_steps();
        });
        m_timer.start();
    }

private:
    std::function<void()> m_steps;
    QTimer m_timer;
};

} // namespace repquib::testing
