// Dates of the order window: the proposed delivery forecast, and the calendar's month
// and year steps across month ends and leap years.
#include "orders/order_dates.h"
#include "ui/template/period_calendar.h"

#include <gtest/gtest.h>

using namespace repquib;

// The table holds the distance from today, weekend days included: Thursday 9 May plus 6 is
// Wednesday 15 May, while Monday 13 May needs 4. The last check crosses a leap February: 1 March
// 2024 is 30 days after 31 January, where a month step cut to the month's end would give 29
// February.
TEST(OrderDates, ProposedDeliveryCountsTheWeekendDaysAhead)
{
    const struct {
        QDate today;
        int days;
    } cases[] = {
        {QDate(2024, 5, 9), 6},  // Thursday
        {QDate(2024, 5, 10), 6}, // Friday
        {QDate(2024, 5, 11), 5}, // Saturday
        {QDate(2024, 5, 12), 4}, // Sunday
        {QDate(2024, 5, 13), 4}, // Monday
        {QDate(2024, 5, 15), 5}, // Wednesday: the Saturday falls in the three days
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(proposedDelivery(c.today), c.today.addDays(c.days));
    }
    EXPECT_EQ(proposedDeliveryDate(QDate(2024, 1, 31)), QDate(2024, 3, 1));
}

// A month step whose day does not exist in the target month lands on that month's last day: 31 May
// goes back to 30 April. SpeedButton11Click from 29 February 2024 is expected to leave the date
// unchanged.
TEST(OrderDates, CalendarStepsLandOnExistingDays)
{
    const struct {
        QDate from;
        void (PeriodCalendar::*step)();
        QDate to;
    } cases[] = {
        {QDate(2024, 12, 15), &PeriodCalendar::F2Click, QDate(2025, 1, 15)},
        {QDate(2024, 5, 31), &PeriodCalendar::F3Click, QDate(2024, 4, 30)},
        {QDate(2024, 3, 31), &PeriodCalendar::F3Click, QDate(2024, 2, 29)},
        {QDate(2023, 3, 31), &PeriodCalendar::F3Click, QDate(2023, 2, 28)},
        {QDate(2023, 1, 31), &PeriodCalendar::F2Click, QDate(2023, 2, 28)},
        {QDate(2024, 1, 31), &PeriodCalendar::F2Click, QDate(2024, 2, 29)},
        {QDate(2024, 1, 15), &PeriodCalendar::F3Click, QDate(2023, 12, 15)},
        {QDate(2024, 2, 29), &PeriodCalendar::SpeedButton11Click, QDate(2024, 2, 29)},
        {QDate(2023, 3, 1), &PeriodCalendar::SpeedButton10Click, QDate(2022, 3, 1)},
    };
    PeriodCalendar calendar;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        // One calendar serves all the cases, so the start date is set again before the step;
        // otherwise a case would start from the previous result.
        calendar.setDate(c.from);
        (calendar.*c.step)();
        EXPECT_EQ(calendar.date(), c.to);
    }
}
