#pragma once

#include "orders/exact_retyping.h"
#include "orders/typed_order.h"

#include <QList>
#include <QString>
#include <QStringList>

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
//   fit with the same discounts agree. Worked out by this computer's switches, it is what was typed.
// - Where none fits (a typed price that did not travel, a unit price above what was typed, a total
//   the lines do not make), or two fit with different item figures, the order is typed anew
//   (orders/exact_retyping.h): typed data from which this computer's working-out gives back every
//   figure the sender stated, its unit prices, total, discount and taxes. The reception names it.
// - Where no such typed data are found, the order keeps the figures it came with, its rows as the
//   sender stored them (orders/sender_figures.h), and the reception names it with both totals.

// The sender's figures as the order's rows hold them when it arrives: its items' unit prices, and
// the header's total, discount and taxes.
SentFigures sentFiguresOf(const TypedOrder &received, double storedTotal);
SentFigures sentFiguresOf(const TypedOrder &received, double storedTotal, double storedDiscount, double storedIpi,
                          double storedSt);

struct SentTyping {
    TypedOrder typed;     // what was typed, made whole
    bool retyped = false; // typed anew from the sender's figures
    bool kept = false;      // no typed data give the sender's figures: the order keeps them as it came
    bool linesKept = false; // kept: `typed` gives each of its unit prices (its least typed prices)
    double hereTotal = 0;   // kept: what `typed` comes to here
    // The figures of the lines of `typed` under this computer's switches, where the search for what
    // was typed worked them out: the working-out that follows takes them (workOutOrderWithLines).
    std::optional<std::vector<RecalculatedItem>> linesHere;
};

// What was typed, made whole, for an order to be worked out under `here` (pure: nothing is read or
// written).
SentTyping typingOfSentOrder(const TypedOrder &received, const SentFigures &sent, const OrderCalculationSwitches &here);

// What the typing changed of an item: nothing, its discount in value per unit, or its typed
// price or discount percentage (its discount in value per unit is written with them).
enum class SentTypingChange { None, ValueDiscount, TypedPrice };
SentTypingChange sentTypingChange(const StoredItemValues &received, const StoredItemValues &typed);
// The item cascades (by TypedOrder::cascadeKey) the typing dropped.
QStringList droppedItemCascades(const TypedOrder &received, const SentTyping &typing);
// Whether the typing dropped the order's cascade.
bool droppedOrderCascade(const TypedOrder &received, const SentTyping &typing);

// Stores what typingOfSentOrder changed of the received order's typed rows (its items' typed
// prices, discount percentages and discounts in value per unit; a retyped order's item cascades
// and, where its unit prices held it, its cascade), inside whatever transaction is open on the
// main database. Throws DbError.
void storeSentTyping(FbConnection &main, const TypedOrder &received, const SentTyping &typing);

// The line of a reception's closing list that names the orders (their numbers as stored here)
// typed anew from their sender's figures, for the user to check them; empty when none.
QString receivedAsSentNotice(const QList<int> &orders);

// An order that kept the figures it came with: its number here, the total its sender stated and
// the one its unit prices come to here as typed prices.
struct KeptAsSent {
    int pedido = 0;
    double sentTotal = 0;
    double hereTotal = 0;
};
// The line of a reception's closing list that names them, with both totals; empty when none.
QString keptAsSentNotice(const QList<KeptAsSent> &orders);

} // namespace repquib
