#pragma once

#include "ui/template/focus_reason.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include <functional>

namespace repquib {

// Hands the events of one widget to a function; true from it swallows the event.
// The hook lives as long as the widget.
class FieldHook : public QObject {
public:
    FieldHook(QWidget *field, std::function<bool(QEvent *)> handler)
        : QObject(field), m_handler(std::move(handler))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return m_handler(event); }

private:
    std::function<bool(QEvent *)> m_handler;
};

// A key press of that key.
inline bool isKey(const QEvent *event, int key)
{
    return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(event)->key() == key;
}

// The focus entering or leaving a field because the user moved it inside the window;
// another window coming to the front or going away (a notice, a lookup) does neither.
inline bool fieldEntered(const QEvent *event)
{
    if (event->type() != QEvent::FocusIn)
        return false;
    return userMovedFocus(event);
}
// The user moving into a field (Tab, Enter, a click, a shortcut). The window moving the
// focus on its own, as when a screen or a panel is hidden with the focus on it, is not.
inline bool userEntered(const QEvent *event)
{
    if (event->type() != QEvent::FocusIn)
        return false;
    switch (static_cast<const QFocusEvent *>(event)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

inline bool fieldLeft(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    return userMovedFocus(event);
}

} // namespace repquib
