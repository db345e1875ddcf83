#pragma once

#include "exchange/order_exchange_package.h"

#include <QByteArray>
#include <QString>

namespace repquib {

// Reads an order exchange package (a ZIP, RAR or RAR5 archive, whatever its name ends
// with) into its five packets, each found by the archive's own name. Refuses, naming the
// file: a name that is no package's, a damaged or foreign archive, a missing packet, a
// packet that is no data packet or not of its kind (a field of its list missing or of
// another type or width), and a value that does not fit its field. Client packets written
// before the address numbers and the complement existed are read without them. Nothing is
// half read: it throws PackageError.
PackageContents readOrderPackage(const QByteArray &archive, const QString &archiveName);
PackageContents readOrderPackageFile(const QString &archivePath);

} // namespace repquib
