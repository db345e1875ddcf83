/*
 * Joins a masked line edit and a calendar into one date entry, driven by an event filter on the
 * field and by the signals of the calendar. Picked dates pass through m_state, whose stored date
 * is written back to the field as text. The boolean members carry facts from one focus event to
 * the next: whether the field counts as entered, whether Esc was pressed, whether a check is due,
 * and whether the focus is being moved from here.
 */
#include "orders/order_date_field.h"

#include "ui/template/entry_colours.h"
#include "ui/template/focus_reason.h"
#include "ui/template/period_calendar.h"
#include "ui/template/period_dates.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace repquib {

namespace {

// A focus change the user did not make is no exit, and no new entry while the field already counts
// as entered.
bool dateFieldSwitch(const QFocusEvent *event)
{
    return !userMovedFocus(event);
}

} // namespace

// The field is the parent, so Qt deletes this object together with it. The button may be null; F2
// still opens the calendar then.
OrderDateField::OrderDateField(int cpoDat, QLineEdit *field, QToolButton *button, PeriodCalendar *calendar,
                               Hooks hooks)
    : QObject(field), m_cpoDat(cpoDat), m_field(field), m_calendar(calendar), m_hooks(std::move(hooks))
{
    m_field->setInputMask(QStringLiteral("00/00/0000;_"));
    m_field->installEventFilter(this);
    colourEntry(m_field, kIdleEntry);
    m_calendar->hide();
    if (button) {
        // Without this a click on the button would take the focus out of the field and start the
        // check of a half-typed date.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, &OrderDateField::AbreCalendario);
    }
    connect(m_calendar, &PeriodCalendar::dateChanged, this, [this](const QDate &date) { m_state.calendarChanged(date); });
    connect(m_calendar, &PeriodCalendar::dayClicked, this, [this](const QDate &date) {
        // A click on the day already selected need not raise dateChanged, so the state is given
        // the date here as well.
        m_state.calendarChanged(date);
        writeAndHide();
    });
    connect(m_calendar, &PeriodCalendar::keyPressed, this, [this](int key) { m_state.calendarKey(key); });
    connect(m_calendar, &PeriodCalendar::enterPressed, this, &OrderDateField::writeAndHide);
    connect(m_calendar, &PeriodCalendar::escapePressed, this, [this] {
        m_calendar->hide();
        m_field->setFocus(Qt::OtherFocusReason);
    });
    connect(m_calendar, &PeriodCalendar::focusLeft, this, &OrderDateField::calendarLeft);
}

QDate OrderDateField::today() const
{
    return m_hooks.today ? m_hooks.today() : QDate::currentDate();
}

void OrderDateField::AbreCalendario()
{
    m_calendar->setDate(m_state.openCalendar(m_cpoDat, today()));
    // Puts the date the calendar really took into the state, even when setDate raised no signal.
    m_state.calendarChanged(m_calendar->date());
    QWidget *area = m_calendar->parentWidget();
    // Field and calendar can have different parents, so the position goes through global
    // coordinates into those of the calendar's parent.
    const QPoint place = area ? area->mapFromGlobal(m_field->mapToGlobal(QPoint(0, 0))) : m_field->pos();
    m_calendar->move(place + QPoint(100, 0));
    m_calendar->show();
    m_calendar->raise();
    m_calendar->Calendar1()->setFocus(Qt::OtherFocusReason);
    m_state.calendarOpened();
}

void OrderDateField::writeAndHide()
{
    const bool moving = m_movingFocus;
    // Moving the focus makes the calendar report focusLeft. The flag keeps calendarLeft from
    // writing and hiding a second time; the earlier value is restored at the end so that nested
    // calls work.
    m_movingFocus = true;
    if (m_state.storedDate().isValid())
        m_field->setText(m_state.fieldText());
    m_field->setFocus(Qt::OtherFocusReason);
    m_calendar->hide();
    m_movingFocus = moving;
}

void OrderDateField::calendarLeft()
{
    if (m_movingFocus || !m_calendar->isVisible() || !m_state.leavingWrites())
        return;
    if (m_state.storedDate().isValid())
        m_field->setText(m_state.fieldText());
    m_calendar->hide();
    // Waits for the event loop because the focus is still changing at this point, and a change
    // made now could be overridden.
    QTimer::singleShot(0, m_field, [this] { m_field->setFocus(Qt::OtherFocusReason); });
}

void OrderDateField::enter(QFocusEvent *event)
{
    colourEntry(m_field, kFocusedEntry);
    // Coming back without the user having moved the focus, the text typed so far stays as it is.
    if (m_inside && dateFieldSwitch(event))
        return;
    m_inside = true;
    m_afterEsc = false;
    if (m_hooks.entered)
        m_hooks.entered();
    // Set by checkLeft after the notice: the refused text stays for correction instead of being
    // replaced by enterField. It holds for one entry.
    if (m_keepText) {
        m_keepText = false;
        m_state.serveField(m_cpoDat);
        return;
    }
    const QString shown = m_state.enterField(m_cpoDat, m_field->text(), today(), today());
    if (shown != m_field->text())
        m_field->setText(shown);
}

void OrderDateField::leave()
{
    m_inside = false;
    colourEntry(m_field, kIdleEntry);
    // Esc goes back even from an incomplete date, so no check is started. The flag is cleared at
    // the next entry.
    if (m_afterEsc)
        return;
    // The notice waits until the focus has settled where the user sent it.
    m_checkPending = true;
    QTimer::singleShot(0, this, &OrderDateField::checkLeft);
}

void OrderDateField::checkLeft()
{
    // Leaving twice before the timers run queues two calls; the first clears the flag and the
    // second ends here, so the notice comes once.
    if (!m_checkPending)
        return;
    m_checkPending = false;
    // An open calendar also takes the focus from the field, and an unfinished date is no error
    // while the user is picking one.
    if (!m_field->isVisible() || !m_field->isEnabled() || m_calendar->isVisible()
        || parseDate(m_field->text()).isValid())
        return;
    if (m_hooks.notice)
        m_hooks.notice(QStringLiteral("Data Inválida"));
    // Must be set before the focus moves, as enter() reads it.
    m_keepText = true;
    m_field->setFocus(Qt::OtherFocusReason);
}

bool OrderDateField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        enter(static_cast<QFocusEvent *>(event));
        break;
    case QEvent::FocusOut:
        if (!dateFieldSwitch(static_cast<QFocusEvent *>(event)))
            leave();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F2) {
            AbreCalendario();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter becomes a Tab, so the tab order of the window decides the next field. The Tab
            // passes this filter again and falls through to the field.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(m_field, &tab);
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Set before the hook runs, because the hook moves the focus and leave() then looks at
            // the flag.
            m_afterEsc = true;
            if (m_hooks.escape)
                m_hooks.escape();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace repquib
