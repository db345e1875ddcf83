#pragma once

#include <QDate>
#include <QFrame>

#include <memory>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace repquib {

namespace Ui {
class PeriodCalendar;
}

// The pop-up calendar of the period panel (Cal): one month with its selected day,
// the year and month buttons above it and the date, large and yellow, below. It
// tells what happens in it; the panel decides what that does to the date fields.
class PeriodCalendar : public QFrame {
    Q_OBJECT
public:
    explicit PeriodCalendar(QWidget *parent = nullptr);
    ~PeriodCalendar() override;

    QCalendarWidget *Calendar1() const;
    QLabel *DatLabel() const;
    QPushButton *SpeedButton11() const; // "+ ANOS"
    QPushButton *SpeedButton10() const; // "- ANOS"
    QPushButton *F2() const;            // "+ Meses"
    QPushButton *F3() const;            // "- MES"

    QDate date() const;
    // Moves the calendar to a date in one step; the label shows it even when the
    // date was already selected.
    void setDate(const QDate &date);

    // The month and year buttons.
    void F2Click();
    void F3Click();
    void SpeedButton11Click();
    void SpeedButton10Click();

Q_SIGNALS:
    // Every change of the date, by the user or by code, once the label shows it.
    void dateChanged(const QDate &date);
    // A mouse click on a day; the date is already on that day.
    void dayClicked(const QDate &date);
    // Any key pressed in the calendar, before the calendar moves on it.
    void keyPressed(int key);
    void enterPressed();
    // Esc is also passed on to the window, which may close on it.
    void escapePressed();
    // The calendar lost the focus to another control of the window.
    void focusLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(const QDate &moved);
    void showDate(const QDate &date);

    std::unique_ptr<Ui::PeriodCalendar> m_ui;
};

} // namespace repquib
