/*
 * Wraps a QCalendarWidget with a date label and step buttons, and turns what happens in it into
 * signals. Buttons and code only change the calendar's selected date; its selectionChanged signal
 * then updates the label and emits dateChanged. Keys and focus are watched by an event filter on
 * the day grid.
 */
#include "ui/template/period_calendar.h"

#include "ui/template/focus_reason.h"
#include "ui/template/period_dates.h"
#include "ui_period_calendar.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>

namespace repquib {

PeriodCalendar::PeriodCalendar(QWidget *parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::PeriodCalendar>())
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    QCalendarWidget *calendar = m_ui->Calendar1;
    calendar->setDateRange(firstFieldDate, lastFieldDate);
    // The calendar's focus proxy is the day grid, which receives its keys and focus.
    calendar->focusProxy()->installEventFilter(this);

    connect(calendar, &QCalendarWidget::selectionChanged, this, [this] {
        showDate(date());
        Q_EMIT dateChanged(date());
    });
    connect(calendar, &QCalendarWidget::clicked, this, &PeriodCalendar::dayClicked);
    connect(m_ui->F2, &QPushButton::clicked, this, &PeriodCalendar::F2Click);
    connect(m_ui->F3, &QPushButton::clicked, this, &PeriodCalendar::F3Click);
    connect(m_ui->SpeedButton11, &QPushButton::clicked, this, &PeriodCalendar::SpeedButton11Click);
    connect(m_ui->SpeedButton10, &QPushButton::clicked, this, &PeriodCalendar::SpeedButton10Click);
    hide();
}

PeriodCalendar::~PeriodCalendar() = default;

QCalendarWidget *PeriodCalendar::Calendar1() const { return m_ui->Calendar1; }
QLabel *PeriodCalendar::DatLabel() const { return m_ui->DatLabel; }
QPushButton *PeriodCalendar::SpeedButton11() const { return m_ui->SpeedButton11; }
QPushButton *PeriodCalendar::SpeedButton10() const { return m_ui->SpeedButton10; }
QPushButton *PeriodCalendar::F2() const { return m_ui->F2; }
QPushButton *PeriodCalendar::F3() const { return m_ui->F3; }

QDate PeriodCalendar::date() const
{
    return m_ui->Calendar1->selectedDate();
}

void PeriodCalendar::setDate(const QDate &date)
{
    // The calendar signals nothing when the date is already selected, so the label is written
    // separately below.
    m_ui->Calendar1->setSelectedDate(date);
    showDate(this->date());
}

void PeriodCalendar::F2Click() { step(stepMonths(date(), 1)); }
void PeriodCalendar::F3Click() { step(stepMonths(date(), -1)); }
void PeriodCalendar::SpeedButton11Click() { step(stepYears(date(), 1)); }
void PeriodCalendar::SpeedButton10Click() { step(stepYears(date(), -1)); }

void PeriodCalendar::step(const QDate &moved)
{
    // At the limit of the range the step functions return the same date, and then no signal
    // follows.
    m_ui->Calendar1->setSelectedDate(moved);
}

void PeriodCalendar::showDate(const QDate &date)
{
    m_ui->DatLabel->setText(formatDate(date));
}

bool PeriodCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Sent before the grid handles the key, so a listener knows the key by the time the
        // resulting dateChanged arrives.
        Q_EMIT keyPressed(key);
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Q_EMIT enterPressed();
            // Enter ends here and does not reach the grid, while Esc goes on after its signal.
            return true;
        }
        if (key == Qt::Key_Escape)
            Q_EMIT escapePressed();
    } else if (event->type() == QEvent::FocusOut) {
        // Another window coming to the front (a notice) is not leaving the calendar.
        if (userMovedFocus(event))
            Q_EMIT focusLeft();
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace repquib
