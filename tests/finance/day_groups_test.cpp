// The payment condition's day groups: how many divide the amount, which fall due when,
// and which numbers they take.
#include "finance/day_groups.h"

#include <gtest/gtest.h>

namespace repquib {

namespace {

struct Due {
    int seqOffset;
    int days;
    bool operator==(const DueInstalment &d) const { return d.seqOffset == seqOffset && d.days == days; }
};

struct DayGroupsCase {
    const char *condition;
    int count;
    std::vector<Due> due;
};

const DayGroupsCase kDayGroupsCases[] = {
    {"30/60/90", 3, {{1, 30}, {2, 60}, {3, 90}}},
    {"30 60 DIAS", 2, {{1, 30}, {2, 60}}},         // the empty group before D and "IAS" take 3 and 4
    {"28 dias", 1, {{1, 28}}},
    {"0/30", 2, {{1, 0}, {2, 30}}},
    {"30/", 1, {{1, 30}}},
    {" 30", 1, {{2, 30}}},                          // a leading blank closes an empty group
    {"30D60D", 2, {{1, 30}, {2, 60}}},
    {"30A60/90", 2, {{2, 90}}},                     // digits joined across a letter count once, due never
    {"ANTECIPADO", 0, {}},
    {"a vista", 0, {}},
    {"", 0, {}},
    {"99999999999", 1, {}},                         // more days than a date can hold: not due
    {"1/2/3/4/5/6X/7X/8X/9X/10X", 10, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}}, // "6X" divides, never falls due
};

} // namespace

TEST(DayGroups, CountDivisorAndDueInstalments)
{
    for (const DayGroupsCase &c : kDayGroupsCases) {
        const DayGroups groups = readDayGroups(QString::fromLatin1(c.condition));
        EXPECT_EQ(groups.count, c.count) << c.condition;
        ASSERT_EQ(groups.instalments.size(), c.due.size()) << c.condition;
        for (std::size_t i = 0; i < c.due.size(); ++i)
            EXPECT_TRUE(c.due[i] == groups.instalments[i]) << c.condition << " #" << i;
    }
}

// Instalments are bills in cents that add up to their total: the last takes what the
// others leave, and none is under a cent.
TEST(DayGroups, InstalmentsAddUpToTheTotalInCents)
{
    const struct {
        double total;
        int count;
        std::size_t written;
        std::vector<double> values;
    } cases[] = {
        {1000.00, 3, 3, {333.33, 333.33, 333.34}},
        {2651.00, 3, 3, {883.67, 883.67, 883.66}},
        {100.00, 7, 7, {14.29, 14.29, 14.29, 14.29, 14.29, 14.29, 14.26}},
        {720.00, 1, 1, {720.00}},
        {999.999, 2, 2, {500.00, 500.00}},  // a total with more places is a bill in cents too
        {300.00, 2, 1, {300.00}},           // "30A60/90": two groups divide, one falls due and takes all
        {50.00, 3, 0, {}},
        // Fewer cents than instalments: one cent each, for as many as there are cents.
        {0.15, 20, 20, std::vector<double>(15, 0.01)},
        {0.02, 3, 3, {0.01, 0.01}},
        {0.00, 3, 3, {}},
        {-5.00, 3, 3, {}},
        // The share over the count would leave the last under a cent: the cents spread.
        {0.30, 20, 20, [] {
             std::vector<double> v(10, 0.02);
             v.insert(v.end(), 10, 0.01);
             return v;
         }()},
        {0.05, 4, 4, {0.01, 0.01, 0.01, 0.02}},
        // Ten groups, five of them due: 0,007 a piece is 0,01, the last takes the rest; 0,003
        // a piece is under a cent, and the cents go to the instalments due.
        {0.07, 10, 5, {0.01, 0.01, 0.01, 0.01, 0.03}},
        {0.05, 10, 5, {0.01, 0.01, 0.01, 0.01, 0.01}},
        {0.03, 10, 5, {0.01, 0.01, 0.01}},
        {0.25, 20, 20, [] {
             std::vector<double> v(19, 0.01);
             v.push_back(0.06);
             return v;
         }()},                              // 0,0125 is 0,01 a piece: the last takes the rest
    };
    for (const auto &c : cases) {
        const std::vector<double> values = instalmentValues(c.total, c.count, c.written);
        EXPECT_EQ(values, c.values) << c.total << " / " << c.count;
        for (const double v : values)
            EXPECT_GE(v, 0.01) << c.total << " / " << c.count;
    }
}

TEST(DayGroups, CashConditions)
{
    EXPECT_TRUE(isCashCondition(QStringLiteral("0")));
    EXPECT_TRUE(isCashCondition(QStringLiteral("A VISTA")));
    EXPECT_FALSE(isCashCondition(QStringLiteral("a vista")));
    EXPECT_FALSE(isCashCondition(QStringLiteral("00")));
}

} // namespace repquib
