#pragma once

#include "data/option_flags.h"

#include <QString>

namespace repquib {

class TDMTab;

// Typed access to both option strings: data/option_flags.h.

// One switch of the computer's option string: positions count from 1, and a position
// beyond the end of the string counts as not set.
bool flagIs(const QString &par, int position, QChar value = QLatin1Char('S'));

// Position 38 "S": the computer of a proxy user.
int souPreposto(const QString &par);

// Reads and writes the option string of this computer (row 1 of PARRAMETRO).
QString LeParametro(TDMTab &dm);
void GravaParametro(TDMTab &dm, const QString &par);

} // namespace repquib
