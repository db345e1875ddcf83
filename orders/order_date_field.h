#pragma once

#include "ui/template/period_state.h"

#include <QDate>
#include <QObject>
#include <QPoint>

#include <functional>

class QFocusEvent;
class QLineEdit;
class QToolButton;

namespace repquib {

class PeriodCalendar;

// A date field of the order window with its F2 calendar: entering shows today when the
// field holds no valid date, leaving refuses an impossible date with "Data Inválida"
// (not after Esc, which goes back to the previous field), only digits are typed, and
// F2 or the button beside it opens the calendar 100 pixels to the right of the field.
// Leaving the calendar, Enter in it or a click on a day writes its date into the field.
class OrderDateField : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> entered;        // after the field was entered
        std::function<void()> escape;         // Esc: the previous field takes the focus
        std::function<void(const QString &)> notice;
        std::function<QDate()> today;
    };

    OrderDateField(int cpoDat, QLineEdit *field, QToolButton *button, PeriodCalendar *calendar, Hooks hooks);

    // Opens the calendar on the field's date (today when none).
    void AbreCalendario();
    PeriodCalendar *calendar() const { return m_calendar; }
    const PeriodState &state() const { return m_state; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDate today() const;
    void enter(QFocusEvent *event);
    void leave();
    void checkLeft();
    void writeAndHide();
    void calendarLeft();

    int m_cpoDat;
    QLineEdit *m_field;
    PeriodCalendar *m_calendar;
    Hooks m_hooks;
    PeriodState m_state;
    bool m_inside = false;
    bool m_afterEsc = false;
    bool m_keepText = false;
    bool m_checkPending = false;
    bool m_movingFocus = false;
};

} // namespace repquib
