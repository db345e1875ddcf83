#pragma once

#include <QString>

namespace repquib {

class TDMTab;

// The open-window registry of this computer (PROGRAMASABERTOS, local database).
// Enters a window under the highest code + 1 (1 when empty) and returns that code.
// Throws DbError when the row cannot be written.
int RegistraPrograma(TDMTab &dm, const QString &registeredName);
// Deletes the row of a window. Throws DbError when it cannot.
void RemovePrograma(TDMTab &dm, int codAbe);

} // namespace repquib
