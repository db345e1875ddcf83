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
// before the later client fields existed (references, group, contacts' e-mails, SUFRAMA,
// site, IPI and e-mail switches, address numbers and complement) are read without them. Nothing is
// half read: it throws PackageError.
PackageContents readOrderPackage(const QByteArray &archive, const QString &archiveName);
PackageContents readOrderPackageFile(const QString &archivePath);
// The five packets of a package unpacked into a folder, with the same checks.
PackageContents readOrderPackets(const QString &folder, const OrderExchangePackage &package);

} // namespace repquib
