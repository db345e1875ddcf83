/*
 * Checks the date rules the period fields rest on, by tables of inputs and expected results. Texts
 * become dates only when they are complete and exist, and dates become ten-character texts that
 * read back to the same day. Month steps, year steps and the default period are then checked on
 * dates alone, around month ends, leap days and the limits of four-digit years.
 */
#include "ui/template/period_dates.h"

#include "tests/template/date_print.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

#include <ostream>

// Dates read as dd/mm/yyyy in failures.
namespace repquib {
namespace {

// Takes day, month and year in the order of the field text; QDate itself wants the year first.
QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

TEST(PeriodDates, ReadsCompleteDatesOnly)
{
    struct Case {
        QString text;
        QDate expected; // invalid: refused
    };
    // A refusal is an invalid QDate, written {} here. Blanks and mask underscores around a number
    // are dropped, but a blank inside one refuses the whole text.
    const Case cases[] = {
        {QStringLiteral("15/03/2024"), d(15, 3, 2024)},
        {QStringLiteral("29/02/2024"), d(29, 2, 2024)},
        {QStringLiteral("1/3/2024"), d(1, 3, 2024)},     // a masked field drops its blanks
        {QStringLiteral(" 1/3 /2024"), d(1, 3, 2024)},   // blanks around the numbers
        {QStringLiteral("1_/3_/2024"), d(1, 3, 2024)},   // as the field shows it
        {QStringLiteral("01/01/0001"), d(1, 1, 1)},
        {QStringLiteral("31/12/9999"), d(31, 12, 9999)},
        {QStringLiteral("29/02/2023"), {}},
        {QStringLiteral("31/02/2024"), {}},
        {QStringLiteral("31/04/2024"), {}},
        {QStringLiteral("00/01/2024"), {}},
        {QStringLiteral("15/00/2024"), {}},
        {QStringLiteral("15/13/2024"), {}},
        {QStringLiteral("15/03/24"), {}},                // two-digit year: not guessed
        {QStringLiteral("15/03/024"), {}},
        {QStringLiteral("15/03/20245"), {}},
        {QStringLiteral("15/03/0000"), {}},
        {QStringLiteral("115/03/2024"), {}},
        {QStringLiteral("1 5/03/2024"), {}},             // a blank inside a number
        {QStringLiteral("+1/03/2024"), {}},
        {QStringLiteral("-1/03/2024"), {}},
        {QStringLiteral("15-03-2024"), {}},
        {QStringLiteral("15/03/2024/"), {}},
        {QStringLiteral("ab/cd/efgh"), {}},
        {QString::fromUtf8("١٥/03/2024"), {}},           // digits of another script
        {QStringLiteral("//"), {}},                      // the empty masked field
        {QStringLiteral("  /  /    "), {}},
        {QString(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseDate(c.text), c.expected) << '"' << c.text.toStdString() << '"';
}

TEST(PeriodDates, EveryDayRoundTripsThroughTheFieldText)
{
    // The range holds a common year and a leap year, so both lengths of February are covered.
    for (QDate day = d(1, 1, 2023); day <= d(31, 12, 2024); day = day.addDays(1)) {
        const QString text = formatDate(day);
        ASSERT_EQ(text.size(), 10) << text.toStdString();
        ASSERT_EQ(parseDate(text), day) << text.toStdString();
    }
    EXPECT_EQ(formatDate(d(5, 3, 24)), QStringLiteral("05/03/0024")) << "the year keeps four digits";
    // Separators and mask blanks alone count as empty; one digit is enough to make the text a date
    // attempt, which can then be refused.
    EXPECT_TRUE(isEmptyDateText(QStringLiteral("//")));
    EXPECT_TRUE(isEmptyDateText(QStringLiteral("__/__/____")));
    EXPECT_FALSE(isEmptyDateText(QStringLiteral("1_/__/____")));
}

TEST(PeriodDates, MonthStepsLowerTheDayToTheMonthsEnd)
{
    struct Case {
        QDate from;
        int months;
        QDate expected;
    };
    // The day is lowered once, for the whole step: 31/05 by -2 gives 31/03, where two single steps
    // would pass through 30/04 and end on 30/03.
    const Case cases[] = {
        {d(31, 1, 2024), 1, d(29, 2, 2024)},
        {d(31, 1, 2023), 1, d(28, 2, 2023)},
        {d(31, 3, 2024), -1, d(29, 2, 2024)},
        {d(31, 5, 2024), -1, d(30, 4, 2024)},
        {d(15, 12, 2024), 1, d(15, 1, 2025)},
        {d(15, 1, 2024), -1, d(15, 12, 2023)},
        {d(29, 2, 2024), 1, d(29, 3, 2024)},
        {d(31, 5, 2024), -3, d(29, 2, 2024)},   // the ABC window's empty fields
        {d(31, 5, 2024), -2, d(31, 3, 2024)},
        {d(31, 5, 2024), -1, d(30, 4, 2024)},
        {d(31, 12, 9999), 1, d(31, 12, 9999)},  // beyond four-digit years: stays
        {d(1, 1, 1), -1, d(1, 1, 1)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stepMonths(c.from, c.months), c.expected)
            << formatDate(c.from).toStdString() << " by " << c.months;
}

TEST(PeriodDates, YearStepsKeepTheDateWhenItDoesNotExist)
{
    struct Case {
        QDate from;
        int years;
        QDate expected;
    };
    // Unlike a month step, a year step does not lower the day: 29/02/2024 by 1 would be
    // 29/02/2025, which does not exist, so the date stays. By 4 from 2020 it lands on a leap year
    // and moves.
    const Case cases[] = {
        {d(29, 2, 2024), 1, d(29, 2, 2024)},
        {d(29, 2, 2024), -1, d(29, 2, 2024)},
        {d(29, 2, 2020), 4, d(29, 2, 2024)},
        {d(28, 2, 2023), 1, d(28, 2, 2024)},
        {d(15, 3, 2024), 1, d(15, 3, 2025)},
        {d(15, 3, 2024), -1, d(15, 3, 2023)},
        {d(31, 12, 9999), 1, d(31, 12, 9999)},
        {d(1, 1, 1), -1, d(1, 1, 1)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stepYears(c.from, c.years), c.expected)
            << formatDate(c.from).toStdString() << " by " << c.years;
}

TEST(PeriodDates, DefaultPeriodIsTwentyDaysUpToToday)
{
    struct Case {
        QDate today;
        QDate start;
    };
    // The start is today less 20 days: from 15/03, 15 days lead to the last of February and 5 more
    // to 24/02 in 2024 or 23/02 in 2023.
    const Case cases[] = {
        {d(15, 3, 2024), d(24, 2, 2024)},
        {d(15, 3, 2023), d(23, 2, 2023)},
        {d(10, 1, 2024), d(21, 12, 2023)},
    };
    for (const Case &c : cases) {
        const Period period = defaultPeriod(c.today);
        EXPECT_EQ(period.start, c.start) << formatDate(c.today).toStdString();
        EXPECT_EQ(period.end, c.today);
    }
}

} // namespace
} // namespace repquib
