// The commission arithmetic: the worked examples of the posting panel, how COMIPI takes
// the taxes out (or not), where the percentage comes from, and an order value of 0.
#include "finance/commission.h"

#include <gtest/gtest.h>

#include <functional>

namespace repquib {

namespace {

// The panel's example order: 1000,00 with IPI 100,00 and tax substitution 50,00.
CommissionOrder exampleOrder(double perComRep = 5)
{
    // The last member is a percentage (5), while proposedCommission and orderCommission take their
    // rate beside the order as a fraction (0.05). The taxes of 150,00 are 15 % of the 1000,00, so
    // 500,00 carries 75,00 of them and 425,00 is left: 21,25 at 5 %.
    return CommissionOrder{1000, 100.0, 50.0, perComRep};
}

// An empty value is not the same as 0 here: proposedCommission keeps the taxes in for both, but
// itemCommission and commissionValue treat an empty COMIPI as 1 and take them out. The percent
// matters to commissionRate, which falls back to it when the typed and the stored rates are both
// 0.
CommissionManufacturer comIpi(std::optional<int> value, double percent = 0)
{
    return CommissionManufacturer{value, percent};
}

// An item of 600,00 (60 at 10,00 with IPI 10 %) whose product pays 4 %, and one whose
// product pays nothing.
const std::vector<CommissionItem> kItems = {{600, 10, 60, 10, 0, 4}, {300, 5, 60, 10, 0, 0}};

// Handed to the cases that have a percentage, where the item commission must not be worked out. It
// is a callback, so the test can tell that it was never called, which a plain number could not
// show.
const ItemCommissionSource kNoItems = [] {
    ADD_FAILURE() << "the item commission is asked for only without a percentage";
    // ADD_FAILURE records the failure without leaving the function, so a number still has to be
    // returned and the table runs on.
    return 0.0;
};

struct CommissionCase {
    const char *name;
    // Run from the test's loop and not while the table is built, so that a failure raised by
    // kNoItems belongs to a running test.
    std::function<double()> compute;
    // Money for most cases, a fraction for the rates (7 % is 0.07). The comparison allows no more
    // than the last bits of a double, so a missing rounding shows: 61,728 would not pass for
    // 61,73.
    double expected;
};

// kItems gives 600 x 4 % = 24 whole, or 540 x 4 % = 21,60 less its IPI of 60; the second item pays
// nothing. Tax substitution is counted on the price with IPI: 1000 - 100 - 20 % of 1100 = 680, and
// 5 % of it is 34. Without a percentage the proposal is the amount's share of the item commission:
// 600 / 1200 x 21,60 = 10,80. An empty TOTSUBTRI differs by function: the proposal still takes the
// IPI out (450 x 5 % = 22,50), commissionValue takes nothing out (25). Halves go to the even
// digit: 0,02545 is 0,0254, 0,02555 is 0,0256.
const CommissionCase kCommissionCases[] = {
    // Proposed on an amount invoiced (500,00 of the example order at 5 %).
    {"proposal, COMIPI 1 takes the taxes' share out", [] { return proposedCommission(500, 0.05, exampleOrder(), comIpi(1), kNoItems); }, 21.25},
    {"proposal, COMIPI 0 keeps them", [] { return proposedCommission(500, 0.05, exampleOrder(), comIpi(0), kNoItems); }, 25},
    {"proposal, COMIPI missing keeps them", [] { return proposedCommission(500, 0.05, exampleOrder(), comIpi(std::nullopt), kNoItems); }, 25},
    {"proposal, COMIPI 2 keeps them", [] { return proposedCommission(500, 0.05, exampleOrder(), comIpi(2), kNoItems); }, 25},
    {"proposal, TOTSUBTRI missing takes IPI alone out",
     [] { return proposedCommission(500, 0.05, CommissionOrder{1000, 100.0, std::nullopt, 5}, comIpi(1), kNoItems); }, 22.5},
    {"proposal of an amount of 0", [] { return proposedCommission(0, 0.05, exampleOrder(), comIpi(1), kNoItems); }, 0},
    {"proposal on an order value of 0 takes no taxes out",
     [] { return proposedCommission(100, 0.05, CommissionOrder{0, 100.0, 50.0, 5}, comIpi(1), kNoItems); }, 5},
    // Item by item.
    {"items, COMIPI 1 counts each total less its IPI", [] { return itemCommission(kItems, comIpi(1)); }, 21.6},
    {"items, COMIPI 0 counts each whole total", [] { return itemCommission(kItems, comIpi(0)); }, 24},
    {"items, COMIPI missing takes the taxes out", [] { return itemCommission(kItems, comIpi(std::nullopt)); }, 21.6},
    {"items, an item with tax substitution on the price with IPI",
     [] { return itemCommission({{1000, 10, 100, 10, 20, 5}}, comIpi(1)); }, 34},
    {"proposal without a percentage: half the order's item commission",
     [] { return proposedCommission(600, 0, CommissionOrder{1200, 0.0, 0.0, 0}, comIpi(1), [] { return itemCommission(kItems, comIpi(1)); }); },
     10.8},
    {"proposal without a percentage, COMIPI 0",
     [] { return proposedCommission(600, 0, CommissionOrder{1200, 0.0, 0.0, 0}, comIpi(0), [] { return itemCommission(kItems, comIpi(0)); }); },
     12},
    {"proposal without a percentage on an order value of 0",
     [] { return proposedCommission(600, 0, CommissionOrder{0, 0.0, 0.0, 0}, comIpi(0), [] { return 24.0; }); }, 0},
    // At the order's stored percentage.
    {"value, COMIPI 1", [] { return commissionValue(500, exampleOrder(), comIpi(1)); }, 21.25},
    {"value, COMIPI 0 keeps the taxes", [] { return commissionValue(500, exampleOrder(), comIpi(0)); }, 25},
    {"value, COMIPI missing takes them out", [] { return commissionValue(500, exampleOrder(), comIpi(std::nullopt)); }, 21.25},
    {"value, TOTSUBTRI missing takes nothing out",
     [] { return commissionValue(500, CommissionOrder{1000, 100.0, std::nullopt, 5}, comIpi(1)); }, 25},
    {"value on an order value of 0", [] { return commissionValue(500, CommissionOrder{0, 100.0, 50.0, 5}, comIpi(1)); }, 25},
    // The whole order, in cents.
    {"order, COMIPI 1", [] { return orderCommission(0.05, exampleOrder(), comIpi(1), kNoItems); }, 42.5},
    {"order, COMIPI 0", [] { return orderCommission(0.05, exampleOrder(), comIpi(0), kNoItems); }, 50},
    {"order, TOTSUBTRI missing takes IPI alone out",
     [] { return orderCommission(0.05, CommissionOrder{1000, 100.0, std::nullopt, 5}, comIpi(1), kNoItems); }, 45},
    {"order, 61,728 rounds to 61,73",
     [] { return orderCommission(0.05, CommissionOrder{1234.56, 0.0, 0.0, 5}, comIpi(0), kNoItems); }, 61.73},
    {"order, 61,725 rounds to the even 61,72",
     [] { return orderCommission(0.05, CommissionOrder{1234.5, 0.0, 0.0, 5}, comIpi(0), kNoItems); }, 61.72},
    {"order without a percentage takes the item commission",
     [] { return orderCommission(0, exampleOrder(0), comIpi(0), [] { return 24.005; }); }, 24},
    {"order value of 0", [] { return orderCommission(0.05, CommissionOrder{0, 100.0, 50.0, 5}, comIpi(1), kNoItems); }, 0},
    // Where the percentage comes from.
    {"rate typed", [] { return commissionRate(7, exampleOrder(3), comIpi(0, 2)); }, 0.07},
    {"rate 0 typed: the order's", [] { return commissionRate(0, exampleOrder(3), comIpi(0, 2)); }, 0.03},
    {"rate 0 typed and stored: the manufacturer's", [] { return commissionRate(0, exampleOrder(0), comIpi(0, 2)); }, 0.02},
    {"rate 0 everywhere: item by item", [] { return commissionRate(0, exampleOrder(0), comIpi(0, 0)); }, 0},
    {"rate 2,545 % to four places", [] { return commissionRate(2.545, exampleOrder(), comIpi(0)); }, 0.0254},
    {"rate 2,555 % to four places", [] { return commissionRate(2.555, exampleOrder(), comIpi(0)); }, 0.0256},
    // The taxes in proportion to an amount, and the part left after the share paid at invoicing.
    {"tax share of 500,00", [] { return taxShare(500, exampleOrder()); }, 75},
    {"tax share on an order value of 0", [] { return taxShare(500, CommissionOrder{0, 100.0, 50.0, 5}); }, 0},
    {"net commission without PERCOMFAT", [] { return netCommission(50, std::nullopt); }, 50},
    {"net commission with PERCOMFAT 10", [] { return netCommission(50, 10.0); }, 45},
    {"net commission with PERCOMFAT 100", [] { return netCommission(50, 100.0); }, 0},
};

} // namespace

TEST(Commission, WorkedExamplesAndEdgeCases)
{
    // A failed comparison does not stop the loop, so one run reports every wrong case by its name.
    for (const CommissionCase &c : kCommissionCases)
        EXPECT_DOUBLE_EQ(c.compute(), c.expected) << c.name;
}

} // namespace repquib
