/*
 * Translates the order entry switches to and from single characters in two stored option strings,
 * the computer's and the manufacturer's. Storing reads the string again, changes only the
 * positions of one switch and writes the whole string back. For a manufacturer this shares a
 * transaction with the figures that depend on the switch.
 */
#include "orders/order_switches.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "orders/switch_change_figures.h"

namespace repquib {

QList<int> writtenPositions(ManufacturerSwitch which)
{
    switch (which) {
    case ManufacturerSwitch::IncItens:
        return {15};
    case ManufacturerSwitch::SI:
        return {11, 35};
    case ManufacturerSwitch::SB:
        return {11, 34};
    }
    return {};
}

int readPosition(ManufacturerSwitch which)
{
    // The last position listed is the one that tells the switches apart: SI and SB both write 11,
    // so only 35 or 34 shows which was checked.
    return writtenPositions(which).constLast();
}

bool computerSwitchChecked(const QString &par, ComputerSwitch which)
{
    return which != ComputerSwitch::St && ComputerFlags(par).orderSwitch(static_cast<int>(which));
}

bool manufacturerSwitchChecked(const QString &parEmp, ManufacturerSwitch which)
{
    return ManufacturerFlags(parEmp).orderSwitch(readPosition(which));
}

QString storeComputerSwitch(TDMTab &dm, ComputerSwitch which, bool checked)
{
    ComputerFlags flags = readComputerFlags(dm);
    flags.set(static_cast<int>(which), QLatin1Char(checked ? 'S' : 'N'));
    writeComputerFlags(dm, flags);
    return flags.text();
}

QString storeManufacturerSwitch(TDMTab &dm, int codRep, ManufacturerSwitch which, bool checked)
{
    FbTransaction transaction(dm.DalmorQuibTransFB, dm.DalmorQuib);
    const ManufacturerFlags before = readManufacturerFlags(dm, codRep);
    ManufacturerFlags flags = before;
    for (int position : writtenPositions(which))
        flags.set(position, QLatin1Char(checked ? 'S' : '0'));
    writeManufacturerFlags(dm, codRep, flags);
    // The tax switches write position 11 too, and with it the decimals the orders' line
    // totals print with.
    storeFiguresForSwitches(dm.DalmorQuib, codRep, before, flags);
    transaction.commit();
    return flags.text();
}

} // namespace repquib
