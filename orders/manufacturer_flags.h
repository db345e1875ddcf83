#pragma once

#include "data/option_flags.h"

#include <QString>

namespace repquib {

class TDMTab;

// The switch string of a manufacturer that has none stored yet: seventy "0".
inline QString emptyManufacturerFlags()
{
    return ManufacturerFlags::blank();
}

// Reads the switch string of a manufacturer (PAREMP), adding the row with seventy "0"
// when the manufacturer has none. Throws DbError.
inline QString loadManufacturerFlags(TDMTab &dm, int codRep)
{
    return readManufacturerFlags(dm, codRep).text();
}

} // namespace repquib
