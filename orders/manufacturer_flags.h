#pragma once

#include <QString>

namespace repquib {

class TDMTab;

// The switch string of a manufacturer that has none stored yet: seventy "0".
QString emptyManufacturerFlags();

// A manufacturer setting is on when its position (counted from 1) holds "1".
bool manufacturerFlagOn(const QString &parEmp, int position);

// Reads the switch string of a manufacturer (PAREMP), adding the row with seventy "0"
// when the manufacturer has none. Throws DbError.
QString loadManufacturerFlags(TDMTab &dm, int codRep);

} // namespace repquib
