#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QLineEdit;
class QPushButton;

namespace repquib {

class PeriodCalendar;

// A date field with its pop-up calendar: F2 in the field, or the field's calendar
// button, opens the calendar on the field's date (today when the field holds none);
// a click on a day, Enter, or leaving the calendar writes its date into the field.
class DateFieldCalendar : public QObject {
    Q_OBJECT
public:
    // place: where the calendar opens, in the coordinates of its parent.
    DateFieldCalendar(QLineEdit *field, QPushButton *button, QWidget *calendarParent,
                      std::function<QPoint()> place);

    PeriodCalendar *calendar() const { return m_calendar; }
    QLineEdit *field() const { return m_field; }

    // Entering the field: a text that is no date becomes today's date.
    void fieldEntered();
    void open();
    // Writes the calendar's date into the field, hides the calendar and focuses the field.
    void putDate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
    PeriodCalendar *m_calendar;
    std::function<QPoint()> m_place;
    bool m_opening = false;
};

} // namespace repquib
