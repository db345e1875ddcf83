/*
 * Stands between the application and its widgets while a notice shows: input meant for a window
 * that is not a notice is stopped in the event filter. Mouse presses stopped this way come out as
 * the clicked signal, key presses are sent on to the notice's key widget, and the rest is dropped.
 * The guards share one list of showing notices, which the constructor adds to and the destructor
 * takes from, so stacked notices do not block each other.
 */
#include "ui/template/notice_input_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace repquib {

namespace {

bool isInput(QEvent::Type type)
{
    // Focus, activation, paint and close events are not listed, so the guarded windows still
    // redraw and change state as usual.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// The notices showing, the latest last: each takes its own input, whatever the others guard.
QList<QPointer<QWidget>> &noticesShowing()
{
    // The entries are QPointers and turn null when a notice is destroyed before its guard, so
    // readers must skip null ones.
    static QList<QPointer<QWidget>> notices;
    return notices;
}

QWidget *topLevelOf(const QWindow *window)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        // A top-level widget that has no native window yet gives null here and cannot match.
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

// The widget that a click at that spot gives the keyboard: the one under the pointer or the
// nearest of its parents in the same window that takes the focus with a click.
QWidget *keyboardWidgetAt(QWidget *widget)
{
    // The window itself is still tested before the walk ends; its parent, which belongs to another
    // window, is not.
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->focusPolicy() & Qt::ClickFocus)
            return w;
    }
    return nullptr;
}

} // namespace

NoticeInputGuard::NoticeInputGuard(QWidget *notice, QWidget *keys) : m_notice(notice), m_keys(keys)
{
    noticesShowing().append(m_notice);
    QCoreApplication::instance()->installEventFilter(this);
}

NoticeInputGuard::~NoticeInputGuard()
{
    QCoreApplication::instance()->removeEventFilter(this);
    noticesShowing().removeAll(m_notice);
    // Entries of notices already destroyed compare equal to null and go here too.
    noticesShowing().removeAll(nullptr);
}

bool NoticeInputGuard::insideNotice(QObject *watched)
{
    // Qt delivers input first to the QWindow and then to a widget inside it, so the filter meets
    // both kinds of object.
    const auto *window = qobject_cast<QWindow *>(watched);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!window && !widget)
        return true; // the application itself, a timer...: not input of a window
    for (const QPointer<QWidget> &notice : std::as_const(noticesShowing())) {
        if (!notice)
            continue;
        // isAncestorOf counts only children in the same window, so a separate dialog owned by the
        // notice is not part of it.
        if (window ? window == notice->windowHandle() : widget == notice || notice->isAncestorOf(widget))
            return true;
    }
    return false;
}

bool NoticeInputGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!isInput(type) || insideNotice(watched))
        return false; // a notice (this one or one shown over it) takes its own input
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        pressed(watched, event);
    else if (type == QEvent::KeyPress)
        keyTyped(event);
    // Returning true at the QWindow also keeps Qt from passing the event on to the widgets in it.
    event->ignore();
    return true;
}

void NoticeInputGuard::pressed(QObject *watched, const QEvent *event)
{
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    QWidget *hit = nullptr;
    if (const auto *window = qobject_cast<QWindow *>(watched)) {
        if (QWidget *top = topLevelOf(window)) {
            // The position is relative to the receiving window, which is what childAt of its
            // top-level widget expects; a spot with no child falls to the window widget itself.
            hit = top->childAt(mouse->position().toPoint());
            if (!hit)
                hit = top;
        }
    } else {
        hit = qobject_cast<QWidget *>(watched);
    }
    // Any button dismisses the notice, but only the left one names a widget to take the keyboard.
    Q_EMIT clicked(mouse->button() == Qt::LeftButton ? keyboardWidgetAt(hit) : nullptr);
}

void NoticeInputGuard::keyTyped(const QEvent *event)
{
    if (!m_keys)
        return;
    const auto *key = static_cast<const QKeyEvent *>(event);
    QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                   static_cast<quint16>(key->count()));
    // The copy passes through this same filter again and gets through because its receiver lies
    // inside a notice.
    QCoreApplication::sendEvent(m_keys, &copy);
}

} // namespace repquib
