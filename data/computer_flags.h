#pragma once

#include "data/option_flags.h"

#include <QString>

namespace repquib {

class TDMTab;

// Typed access to both option strings: data/option_flags.h.

// Position 38 "S": the computer of a proxy user.
int souPreposto(const QString &par);

// Reads and writes the option string of this computer (row 1 of PARRAMETRO).
QString LeParametro(TDMTab &dm);
void GravaParametro(TDMTab &dm, const QString &par);

} // namespace repquib
