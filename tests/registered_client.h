#pragma once

#include <QString>

namespace repquib {
class TDMTab;
}

namespace repquib::testing {

// A client at a code of its own, as one the central office registered reaches this computer
// (the update, a package): its row as the client window stores it, the name and trade name given
// in capitals, the CNPJ or CPF as typed, every other text the mark of an empty one or empty (the
// tax numbers, postal codes and address numbers), no carrier, region, sales person or group,
// registered today. For fixtures whose orders and other rows belong to a client of that code; a
// code some client holds already is left as it is.
void registerClient(TDMTab &dm, int code, const QString &name, const QString &cnpj = QString());

// Deletes a registered client with its orders kept, as the client window does when the user
// confirms the deletion of a client with orders, and lets the consistency check of the
// databases in `databaseFolder` find those orders under a code no client holds.
void removeClientKeepingOrders(TDMTab &dm, const QString &databaseFolder, int code);

} // namespace repquib::testing
