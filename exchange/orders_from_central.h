#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace repquib {

class FbConnection;

// The orders of this computer and those of the central office it holds (their marks are the
// order module's: orders/central_order_mark.h), as an update meets them.

// The orders of this computer not sent to the central office yet: taken here (no sender's
// number), not marked as sent (BORDERO 2) and not received from the central office; in number
// order. Throws DbError.
QList<int> unsentLocalOrders(FbConnection &main);

// The question asked before an update removes or replaces such orders; only Yes lets it. Of
// several, a No asks about each one (unsentOrderQuestion).
QString unsentOrdersQuestion(const QList<int> &orders);
// The question about one of them, described by its date and client.
QString unsentOrderQuestion(FbConnection &main, int pedido);
// Asks about such orders: all at once and, when the answer is No and there are several, about
// each one. Returns those the user keeps. Throws DbError.
QSet<int> ordersKeptByUser(FbConnection &main, const QList<int> &orders,
                           const std::function<bool(const QString &question)> &ask);

// Asked before a general update, which replaces the whole main database by the central office's,
// when this computer holds such orders: each named by its number, client and value. Only Yes lets
// the update go on.
QString generalUpdateUnsentQuestion(FbConnection &main, const QList<int> &orders);
// "A ATUALIZAÇÃO GERAL NÃO FOI FEITA ..." after a No to that question.
QString generalUpdateDeclinedMessage();

// The orders of this computer taken here and sent to the central office (BORDERO 2, no sender's
// number, not received from it nor made local) that a main database of the central office does
// not hold: none of its orders carries the order's number as its sender's number, of the same
// sales person (the package has not reached it yet). In number order. Throws DbError.
QList<int> sentOrdersNotHeldBy(FbConnection &main, FbConnection &central);
// Asked before a general update, when the central office's main database it brings lacks such
// orders: each named as unsent ones are. Only Yes lets the update go on.
QString generalUpdateSentQuestion(FbConnection &main, const QList<int> &orders);
// "A ATUALIZAÇÃO GERAL NÃO FOI FEITA ..." after a No to that question: the update waits for the
// central office to receive them.
QString generalUpdateAwaitsSentMessage();

// An order as the central office sends it: its header and its rows, each a column -> value
// map in capitals; a column it does not carry is missing or null.
struct CentralOrderRows {
    QVariantMap header;
    std::vector<QVariantMap> items;
    std::vector<QVariantMap> itemDiscounts;
    std::vector<QVariantMap> orderDiscounts;
};
// Whether a local order of the same number holds what the central office sends: its client,
// its items, its item discounts and its order discounts, on every column the central office's
// rows carry but the figures this computer works out by its switches
// (exchange/received_order_figures.h). Such an order is the central office's own, received before
// orders from it were marked. Throws DbError.
bool holdsCentralOrder(FbConnection &main, int pedido, const CentralOrderRows &central);

// "a, b, c" for the first numbers of a list, "... e mais n" for the rest.
QString numberList(const QList<int> &numbers);

} // namespace repquib
