#pragma once

#include <QString>

#include <stdexcept>

namespace repquib {

class FbConnection;

// An order with a posting (an invoice posted against it, a commission movement, a delivered value)
// keeps the items it was posted with: its invoice, commission and instalments were settled on
// them, and it keeps the figures they gave (orders/posted_figures.h). None of its items is saved,
// added, deleted or priced again, nor a discount step of an item or of the order changed, until
// the posting is taken back.

// Why the order's items may not change, naming its posting; empty when they may. Throws DbError.
QString postedItemsRefusal(FbConnection &main, int pedido);

// A change of the items of an order with a posting; the message names the posting.
class PostedItemsRefusal : public std::runtime_error {
public:
    explicit PostedItemsRefusal(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Throws PostedItemsRefusal when the order's items may not change. Throws DbError.
void refuseChangeOfPostedItems(FbConnection &main, int pedido);

} // namespace repquib
