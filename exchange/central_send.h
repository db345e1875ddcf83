#pragma once

#include "exchange/package_writer.h"
#include "platform/message_error.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace repquib {

class TDMTab;

// A send that did not reach the central office; the message says what failed. No order
// was marked as sent.
class SendError : public MessageError {
public:
    using MessageError::MessageError;
};

// Where a package goes to the central office: the server folder of the FTP account, or the
// orders folder of the cloud folder.
class PackageDestination {
public:
    virtual ~PackageDestination() = default;
    // Whether a file of this name is there already. Throws SendError.
    virtual bool holds(const QString &archiveName) = 0;
    // Puts the archive there under its name, never replacing a file, and returns only once
    // the destination holds all of it. Throws SendError.
    virtual void deliver(const QString &archivePath, const QString &archiveName) = 0;
};

struct SendResult {
    QList<int> sent;             // in the package, now marked as sent
    QList<PackageOrder> refused; // left out: the client's tax number fails its check
    QString archiveName;         // empty when every order was left out and nothing went
};

// The send step of the windows that send orders to the central office: writes the package
// of the orders (in the order given) into the work folder under a stamp of `now` whose
// archive name the destination does not hold yet (the next second's otherwise), delivers
// it, and only then marks the packed orders as sent, all in one transaction (a cancelled
// order keeps its state). `refused` hears of each order left out. When every order is left
// out nothing is written or delivered. Throws SendError; the marks are then unchanged.
SendResult sendOrdersToCentral(TDMTab &dm, const QList<PackageOrder> &orders, PackageDestination &destination,
                               const QString &workFolder, const QDateTime &now,
                               const std::function<void(const PackageOrder &)> &refused = {});

} // namespace repquib
