#pragma once

#include <QList>
#include <QString>

namespace repquib {

class TDMTab;

// The order entry switches of this computer, by their place in the computer's option
// string (PARRAMETRO): "S" when checked, "N" when not.
enum class ComputerSwitch {
    Limpar = 14,    // clear the product code after an item is saved
    Verificar = 5,  // do not check that a typed product exists
    PreAnt = 19,    // do not look up the client's earlier price
    CalDes = 30,    // turn a lower typed price into a discount
    St = 45,        // keep the last tax-substitution percentage
};

// The switches of a manufacturer, kept in its switch string (PAREMP): "S" when checked,
// "0" when not.
enum class ManufacturerSwitch {
    IncItens, // order discounts reduce each item (position 15)
    SI,       // without IPI (positions 11 and 35)
    SB,       // without tax substitution (positions 11 and 34)
};

// Positions a manufacturer switch writes, and the one it is read back from.
QList<int> writtenPositions(ManufacturerSwitch which);
int readPosition(ManufacturerSwitch which);

// Whether a switch shows checked for a stored string. St is never restored: a new
// order window starts with it unchecked.
bool computerSwitchChecked(const QString &par, ComputerSwitch which);
bool manufacturerSwitchChecked(const QString &parEmp, ManufacturerSwitch which);

// Stores a computer switch: the option string is read again first, so that changes
// made meanwhile by other windows survive. Returns the string stored. Throws DbError.
QString storeComputerSwitch(TDMTab &dm, ComputerSwitch which, bool checked);

// Stores a manufacturer switch in the manufacturer's row (added with seventy "0" when
// missing), and with it the figures of the manufacturer's orders when the switch changes the
// decimals their line totals print with (orders/switch_change_figures.h), all or nothing.
// Returns the string stored. Throws DbError.
QString storeManufacturerSwitch(TDMTab &dm, int codRep, ManufacturerSwitch which, bool checked);

} // namespace repquib
