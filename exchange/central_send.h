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
    QList<PackageOrder> missing; // left out: deleted since they were listed
    QList<PackageOrder> uncalculated; // left out: items saved since the order's calculation
    QList<PackageOrder> withoutClient; // left out: their client was deleted, the orders kept
    QList<PackageOrder> cpfClients; // sent with a client whose tax number is a CPF
    // left out: the central office's number it goes under is another order's of the same send
    QList<PackageOrder> numberTaken;
    QList<PackageOverlongText> overlong; // left out: a text longer than its packet field
    QString archiveName;         // empty when every order was left out and nothing went

    // The closing notice: the window's own, then the orders left out for a text too long
    // (each with what to shorten), the orders not calculated since an item's save (each with
    // what to do), the orders deleted since the search, the orders whose client was deleted (with
    // what to do to send them), the orders that wait for a send of their own, the central office's
    // number they go under being another order's of this one, and the orders that went with a CPF
    // client, which a central office that takes only CNPJs leaves out.
    QString withNotes(const QString &notice) const;
};

// The orders left out because their client was deleted (its orders kept), and what to do.
QString orphanOrdersNotice(const QList<PackageOrder> &orders);

// "PEDIDO n: …": an order's text longer than its packet field, which the send refuses.
QString overlongTextMessage(const PackageOverlongText &overlong);

// The send step of the windows that send orders to the central office: writes the package
// of the orders (in the order given) into the work folder under a stamp of `now` whose
// archive name the destination does not hold yet (the next second's otherwise), delivers
// it, and only then marks the packed orders as sent, all in one transaction (a cancelled
// order keeps its state). `refused` hears of each order left out for its client's tax
// number. An order with a text longer than its packet field (a colour of a discount past 20
// characters, say) is left out and named with the field to shorten; the others go: nothing is
// cut on the way. When every order is left out nothing is written or delivered. Throws
// SendError; the marks are then unchanged.
SendResult sendOrdersToCentral(TDMTab &dm, const QList<PackageOrder> &orders, PackageDestination &destination,
                               const QString &workFolder, const QDateTime &now,
                               const std::function<void(const PackageOrder &)> &refused = {});

} // namespace repquib
