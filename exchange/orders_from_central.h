#pragma once

#include <QList>
#include <QString>

namespace repquib {

class FbConnection;

// The orders a sales person's computer received from the central office (by an update file, a
// pull from the application server or a general update) are the central office's: they are
// marked in PEDCEN, so that neither the lists of orders to send to the central office nor the
// questions about this computer's unsent orders take them for orders taken here. The mark goes
// with its order.

// Marks the orders (of the main database) as received from the central office; an order marked
// already stays so. Throws DbError.
void markOrdersFromCentral(FbConnection &main, const QList<int> &orders);
// Marks every order of the main database: after a general update all of them are the central
// office's. Throws DbError.
void markEveryOrderFromCentral(FbConnection &main);

// A condition on the order header table (named CAPPED in the statement) that keeps the orders
// not received from the central office.
QString notFromCentralCondition();

// The orders of this computer not sent to the central office yet: taken here (no sender's
// number), not marked as sent (BORDERO 2) and not received from the central office; in number
// order. Throws DbError.
QList<int> unsentLocalOrders(FbConnection &main);

// The question asked before an update removes or replaces such orders; only Yes lets it.
QString unsentOrdersQuestion(const QList<int> &orders);

// "a, b, c" for the first numbers of a list, "... e mais n" for the rest.
QString numberList(const QList<int> &numbers);

} // namespace repquib
