/*
 * Gives a date field a pop-up calendar, opened by F2 or an optional button. The calendar starts on
 * the field's date, and a clicked day, Enter or leaving the calendar all end in putDate, which
 * writes the date and returns the focus to the field.
 */
#include "registrations/date_field_calendar.h"

#include "ui/template/period_calendar.h"

#include <QCalendarWidget>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace repquib {

namespace {

const QString kCalendarDateFormat = QStringLiteral("dd/MM/yyyy");

} // namespace

DateFieldCalendar::DateFieldCalendar(QLineEdit *field, QPushButton *button, QWidget *calendarParent,
                                     std::function<QPoint()> place)
    : QObject(field), m_field(field), m_calendar(new PeriodCalendar(calendarParent)), m_place(std::move(place))
{
    field->installEventFilter(this);
    if (button)
        connect(button, &QPushButton::clicked, this, &DateFieldCalendar::open);
    connect(m_calendar, &PeriodCalendar::dayClicked, this, &DateFieldCalendar::putDate);
    connect(m_calendar, &PeriodCalendar::enterPressed, this, &DateFieldCalendar::putDate);
    connect(m_calendar, &PeriodCalendar::focusLeft, this, [this] {
        if (!m_opening && m_calendar->isVisible())
            putDate();
    });
}

// Text that is not a real date, such as an empty field or 31/02/2024, is replaced by today's date;
// a valid date stays.
void DateFieldCalendar::fieldEntered()
{
    if (!QDate::fromString(m_field->text(), kCalendarDateFormat).isValid())
        m_field->setText(QDate::currentDate().toString(kCalendarDateFormat));
}

void DateFieldCalendar::open()
{
    // While this is set, focus changes caused by showing the calendar do not count as leaving it,
    // which would close it at once.
    m_opening = true;
    const QDate date = QDate::fromString(m_field->text(), kCalendarDateFormat);
    m_calendar->setDate(date.isValid() ? date : QDate::currentDate());
    m_calendar->adjustSize();
    m_calendar->move(m_place());
    m_calendar->show();
    m_calendar->raise();
    m_calendar->Calendar1()->setFocus(Qt::OtherFocusReason);
    m_opening = false;
}

void DateFieldCalendar::putDate()
{
    // Hidden first, so that a focusLeft caused by the setFocus below finds the calendar invisible
    // and does not run putDate again.
    m_calendar->hide();
    m_field->setText(m_calendar->date().toString(kCalendarDateFormat));
    m_field->setFocus(Qt::OtherFocusReason);
}

bool DateFieldCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        open();
        return true;
    }
    return false;
}

} // namespace repquib
