// The order entry switches round-trip through the computer's and the manufacturer's
// switch strings at their positions.
#include "data/option_flags.h"
#include "orders/order_switches.h"
#include "tests/orders/order_fixture.h"

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::OrderFixture;

// Each switch is stored on and then off, and the whole string is compared each time, so a write
// that strays to another position fails too.
TEST(OrderSwitches, ComputerSwitchesRoundTripAtTheirPositions)
{
    const struct {
        ComputerSwitch which;
        int position;
    } switches[] = {{ComputerSwitch::Limpar, 14}, {ComputerSwitch::Verificar, 5}, {ComputerSwitch::PreAnt, 19},
                    {ComputerSwitch::CalDes, 30}, {ComputerSwitch::St, 45}};
    OrderFixture f;
    const QString before = f.computerFlags();
    for (const auto &s : switches) {
        SCOPED_TRACE(s.position);
        storeComputerSwitch(f.dm(), s.which, true);
        // Starts again from the string read before the loop, though each round leaves an N behind,
        // so the fixture's string must already hold N at these positions.
        QString expected = before;
        expected[s.position - 1] = QLatin1Char('S');
        EXPECT_EQ(f.computerFlags(), expected);
        // St reads the other way round: with S at position 45 it counts as unchecked.
        EXPECT_EQ(computerSwitchChecked(f.computerFlags(), s.which), s.which != ComputerSwitch::St);
        storeComputerSwitch(f.dm(), s.which, false);
        expected[s.position - 1] = QLatin1Char('N');
        EXPECT_EQ(f.computerFlags(), expected);
    }
}

// Two connections store different switches in the same string. Both survive only if a store
// changes its one position in the string as it stands now, not in a copy read earlier.
TEST(OrderSwitches, AComputerSwitchKeepsWhatOtherWindowsStoredMeanwhile)
{
    OrderFixture f;
    auto other = f.otherComputer();
    storeComputerSwitch(*other, ComputerSwitch::Limpar, true);
    storeComputerSwitch(f.dm(), ComputerSwitch::CalDes, true);
    EXPECT_TRUE(ComputerFlags(f.computerFlags()).orderSwitch(14));
    EXPECT_TRUE(ComputerFlags(f.computerFlags()).orderSwitch(30));
}

// SI and SB share position 11 and each has one of its own. Unchecking writes 0 here, where the
// computer's switches take N.
TEST(OrderSwitches, ManufacturerSwitchesWriteTheirPositions)
{
    const struct {
        ManufacturerSwitch which;
        QList<int> positions;
    } switches[] = {{ManufacturerSwitch::IncItens, {15}}, {ManufacturerSwitch::SI, {11, 35}},
                    {ManufacturerSwitch::SB, {11, 34}}};
    OrderFixture f;
    for (const auto &s : switches) {
        // Set afresh for each switch, because the round before leaves 0 at position 11. Position 3
        // belongs to neither switch and must come through untouched.
        f.setManufacturerFlags(5, OrderFixture::flagsWith({3, 11}));
        storeManufacturerSwitch(f.dm(), 5, s.which, true);
        QString expected = OrderFixture::flagsWith({3, 11});
        for (int position : s.positions)
            expected[position - 1] = QLatin1Char('S');
        EXPECT_EQ(f.manufacturerFlags(5), expected);
        EXPECT_TRUE(manufacturerSwitchChecked(f.manufacturerFlags(5), s.which));
        storeManufacturerSwitch(f.dm(), 5, s.which, false);
        for (int position : s.positions)
            expected[position - 1] = QLatin1Char('0');
        EXPECT_EQ(f.manufacturerFlags(5), expected);
    }
}

// SB clears the shared position 11 without regard to SI, whose own position 35 (index 34) keeps
// its S.
TEST(OrderSwitches, UncheckingSbStoresZeroAtElevenEvenWithSiChecked)
{
    OrderFixture f;
    storeManufacturerSwitch(f.dm(), 5, ManufacturerSwitch::SI, true); // the row is added first
    storeManufacturerSwitch(f.dm(), 5, ManufacturerSwitch::SB, true);
    storeManufacturerSwitch(f.dm(), 5, ManufacturerSwitch::SB, false);
    const QString flags = f.manufacturerFlags(5);
    EXPECT_EQ(flags.size(), 70);
    EXPECT_EQ(flags.at(10), QLatin1Char('0'));
    EXPECT_EQ(flags.at(33), QLatin1Char('0'));
    EXPECT_EQ(flags.at(34), QLatin1Char('S'));
}
