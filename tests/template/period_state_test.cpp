/*
 * Checks the state behind two date fields that share one stored date and one calendar. Entered
 * text is either kept or replaced by a fallback date, the outcome is stored, and the calendar then
 * opens on it whichever field asks. Opening takes two calls, openCalendar and then calendarOpened,
 * and what leavingWrites answers depends on that order and on the last key. Today's date is passed
 * in, so no result hangs on the clock.
 */
#include "ui/template/period_state.h"

#include "tests/template/date_print.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

#include <ostream>

// Dates read as dd/mm/yyyy in failures.
namespace repquib {
namespace {

const QDate kToday(2024, 3, 15);

TEST(PeriodState, EnteringAFieldKeepsAValidTextAndReplacesTheRest)
{
    struct Case {
        QString text;
        QDate emptyDefault;
        QString shown;
        QDate stored;
    };
    const QDate threeMonthsBack(2023, 12, 15);
    // Blank masks take emptyDefault, but other unusable text takes today: 31/02/2024 with a
    // default of 15/12/2023 still gives 15/03/2024. Rows using threeMonthsBack tell the two
    // fallbacks apart.
    const Case cases[] = {
        {QStringLiteral("01/03/2024"), kToday, QStringLiteral("01/03/2024"), {2024, 3, 1}},
        {QStringLiteral("1/3/2024"), kToday, QStringLiteral("1/3/2024"), {2024, 3, 1}}, // kept as typed
        {QStringLiteral("//"), kToday, QStringLiteral("15/03/2024"), kToday},
        {QStringLiteral("  /  /    "), threeMonthsBack, QStringLiteral("15/12/2023"), threeMonthsBack},
        {QStringLiteral("31/02/2024"), threeMonthsBack, QStringLiteral("15/03/2024"), kToday},
        {QStringLiteral("15/03/24"), kToday, QStringLiteral("15/03/2024"), kToday},
        {QStringLiteral("1/"), threeMonthsBack, QStringLiteral("15/03/2024"), kToday}, // half typed
    };
    for (const Case &c : cases) {
        PeriodState state;
        EXPECT_EQ(state.enterField(2, c.text, c.emptyDefault, kToday), c.shown) << c.text.toStdString();
        EXPECT_EQ(state.storedDate(), c.stored) << c.text.toStdString();
        EXPECT_EQ(state.CpoDat(), 2);
    }
}

TEST(PeriodState, StoredDateIsSharedAndTheCalendarOpensOnIt)
{
    PeriodState state;
    EXPECT_EQ(state.openCalendar(1, kToday), kToday) << "nothing stored yet";
    state.calendarOpened();

    state.enterField(1, QStringLiteral("05/01/2024"), kToday, kToday);
    EXPECT_EQ(state.dd(), QStringLiteral("05"));
    EXPECT_EQ(state.mm(), QStringLiteral("01"));
    EXPECT_EQ(state.aa(), QStringLiteral("2024"));
    // The end field's button opens on the date stored from the start field.
    EXPECT_EQ(state.openCalendar(2, kToday), QDate(2024, 1, 5));
    EXPECT_EQ(state.CpoDat(), 2);
    state.calendarChanged(QDate(2024, 2, 29));
    EXPECT_EQ(state.fieldText(), QStringLiteral("29/02/2024"));
}

TEST(PeriodState, LeavingTheCalendarWritesUnlessOpeningOrAfterAnArrowKey)
{
    PeriodState state;
    state.openCalendar(1, kToday);
    EXPECT_FALSE(state.leavingWrites()) << "while the calendar is being opened";
    state.calendarOpened();
    EXPECT_TRUE(state.leavingWrites());

    struct Step {
        int key;
        bool writes;
    };
    const Step steps[] = {
        {Qt::Key_Left, false}, {Qt::Key_Return, true}, {Qt::Key_Up, false},
        {Qt::Key_Right, false}, {Qt::Key_PageDown, true}, {Qt::Key_Down, false},
        {Qt::Key_Escape, true},
    };
    // One state runs through all the steps, so their order matters: Return after Left must switch
    // writing back on, not merely leave it on.
    for (const Step &s : steps) {
        state.calendarKey(s.key);
        EXPECT_EQ(state.leavingWrites(), s.writes) << "after key " << s.key;
    }
}

} // namespace
} // namespace repquib
