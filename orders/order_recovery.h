#pragma once

#include "platform/message_error.h"

#include <QString>

#include <optional>

namespace repquib {

class TDMTab;

// The four files of one XML copy of an order, found from the name of its header file
// "P" + order number + "_" + value + ".xml": "ITEM", "IPM" and "CPMF" + the same number
// and ending, in the same folder.
struct OrderCopyFiles {
    int pedido = 0;
    QString header;
    QString items;
    QString itemDiscounts;
    QString orderDiscounts;

    // Nothing for a name of another form (no "P", no digits before the first "_", a number
    // out of range, no ".xml" at the end).
    static std::optional<OrderCopyFiles> fromHeaderPath(const QString &path);
};

// A copy that cannot be put back; the message names the file and says why.
class OrderRecoveryError : public MessageError {
public:
    using MessageError::MessageError;
};

// Puts an order back as one of its XML copies holds it, its pad number (PEDSEQREP) and
// programming date included, on the client code the order has moved to since the copy was
// written, if it has. The four files are read and every row is checked first; then
// the order's header, items, item discounts and order discounts are deleted and written
// again from the copy in one transaction, so that any failure leaves the order as it was.
// Without a posting, the order is then stored by the switches in place (the copy may have been
// written under others); with one, it keeps the switches it was posted under. The stock it took
// by its calculation becomes what the items put back hold, in the same transaction over both
// databases.
// An order open in an order window (its in-use mark) is refused.
class OrderRecovery {
public:
    explicit OrderRecovery(TDMTab &dm) : m_dm(dm) {}

    // Throws OrderRecoveryError for a file of the copy that is missing, damaged, of another
    // order or with a value that cannot be stored, and for an order in use; DbError when the
    // database refuses.
    void recover(const QString &headerPath);

    static QString recoveredMessage();  // "PEDIDO RECUPERADO !!!!"
    static QString badNameMessage(const QString &fileName);
    static QString inUseMessage(int pedido);

private:
    TDMTab &m_dm;
};

} // namespace repquib
