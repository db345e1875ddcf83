#pragma once

#include "orders/typed_order.h"

#include <QList>
#include <QString>

#include <optional>

namespace repquib {

// An order received from another computer carries what its sender typed and the figures the
// sender's switches gave it, but not everything that was typed: an item's discount in value per
// unit does not travel, and some senders leave out the typed price. Before it is worked out here
// (orders/order_working_out.h), what was typed is made whole again from what the sender stored:
//
// - Where one setting a sender may have (how the order's cascade and the taxes count, the decimals
//   of the line totals) gives, from what was typed, each unit price and the total the sender
//   stored, an item without a discount in value per unit takes the one that lies between the unit
//   price that setting gives it and the one it came with. Every setting is tried; settings that
//   fit with the same discounts agree.
// - Where none fits (a typed price that did not travel, a unit price above what was typed, a total
//   the lines do not make), or two fit with different item figures, the order is typed anew from
//   the sender's figures, under the setting whose total comes out (this computer's where none
//   does, so that the sender's lines hold): an item whose typed price gives at least the unit
//   price the sender stored takes what lies between them as its discount in value per unit; any
//   other takes the least typed price from which its own discounts, the order's cascade and its
//   taxes, as that setting counts them, give that unit price, what it passes it by being its
//   discount in value per unit. An item whose discounts would take any price whole drops them (its
//   net price becomes its typed price). Worked out, it gives the sender's lines, and the sender's
//   total whenever the lines add up to it; the reception names it for the user to check.

// What the sender stored of the order: each item's unit price (in item order) and the total.
struct SentFigures {
    std::vector<double> unitPrices;
    double total = 0;
};

// The sender's figures as the order's rows hold them when it arrives.
SentFigures sentFiguresOf(const TypedOrder &received, double storedTotal);

struct SentTyping {
    TypedOrder typed;     // what was typed, made whole
    bool retyped = false; // typed anew from the sender's figures
};

// What was typed, made whole, for an order to be worked out under `here` (pure: nothing is read or
// written).
SentTyping typingOfSentOrder(const TypedOrder &received, const SentFigures &sent, const OrderCalculationSwitches &here);

// Stores what typingOfSentOrder changed of the received order's typed rows (its items' typed
// prices, discount percentages and discounts in value per unit; a retyped order's item cascades
// and, where its unit prices held it, its cascade), inside whatever transaction is open on the
// main database. Throws DbError.
void storeSentTyping(FbConnection &main, const TypedOrder &received, const SentTyping &typing);

// The line of a reception's closing list that names the orders (their numbers as stored here)
// typed anew from their sender's figures, for the user to check them; empty when none.
QString receivedAsSentNotice(const QList<int> &orders);

} // namespace repquib
