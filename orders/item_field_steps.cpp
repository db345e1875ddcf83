/*
 * Turns focus changes into queued steps: event filters on the fields catch them, post() appends to
 * one queue, and a zero-delay timer drains it from the event loop. What a step queues while it
 * runs goes to the back and is taken in the same drain.
 */
#include "orders/item_field_steps.h"

#include "data/db_error.h"
#include "platform/error_dialog.h"
#include "ui/template/focus_reason.h"

#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace repquib {

namespace {

// Hands the events of one widget to a function; true from it swallows the event.
class EventHook : public QObject {
public:
    EventHook(QWidget *field, std::function<bool(QEvent *)> handler) : QObject(field), m_handler(std::move(handler))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return m_handler(event); }

private:
    std::function<bool(QEvent *)> m_handler;
};

bool anotherWindow(const QEvent *event)
{
    return !userMovedFocus(event);
}

} // namespace

void ItemFieldSteps::watch(QWidget *field, std::function<void()> enter, std::function<void()> exit)
{
    hook(field, [this, field, enter = std::move(enter), exit = std::move(exit)](QEvent *event) {
        if (event->type() == QEvent::FocusIn && enter && !anotherWindow(event)) {
            // The field may be destroyed before the step runs; the QPointer is then null and the
            // enter step is skipped.
            post([field = QPointer<QWidget>(field), enter] {
                if (field && field->window()->focusWidget() == field)
                    enter();
            });
        } else if (event->type() == QEvent::FocusOut && exit && !anotherWindow(event)) {
            post(exit);
        }
        return false;
    });
}

void ItemFieldSteps::hook(QWidget *field, std::function<bool(QEvent *)> handler)
{
    // The field is the hook's QObject parent and deletes it, so no pointer is kept here.
    new EventHook(field, std::move(handler));
}

void ItemFieldSteps::post(std::function<void()> step)
{
    m_steps.push_back(std::move(step));
    if (!m_scheduled) {
        m_scheduled = true;
        QTimer::singleShot(0, this, &ItemFieldSteps::run);
    }
}

void ItemFieldSteps::flush()
{
    run();
}

void ItemFieldSteps::run()
{
    // Cleared before the steps run, so a post() from within one starts a new timer; if that fires
    // in a step's nested event loop, m_running turns it back.
    m_scheduled = false;
    if (m_running)
        return; // the step running now takes the rest in turn
    m_running = true;
    while (!m_steps.empty()) {
        // Taken off the queue first, because the step may append to it.
        const std::function<void()> step = std::move(m_steps.front());
        m_steps.pop_front();
        try {
            step();
        } catch (const DbError &error) {
            // A database failure ends the step that met it, as the platform reports it.
            showErrorDialog(error.message());
        }
    }
    m_running = false;
}

} // namespace repquib
