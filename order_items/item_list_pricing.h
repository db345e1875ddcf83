#pragma once

#include "orders/cascade_rule.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace repquib {

class TDMTab;

// What a recalculation of the item list found.
struct ItemListRecalculation {
    // One notice per item whose total quantity is 0, in ITEM order.
    QStringList zeroQuantityMessages;
    bool zeroQuantity() const { return !zeroQuantityMessages.isEmpty(); }
};

// The item list's own pricing of one order: every item priced by the rule of the
// order's calculation (its typed price, its own discount, the cascade of its product
// and colour, the order's cascade and discount in value as the manufacturer's switches
// say, IPI and ST on the typed price), so that the list and the calculation never give
// an item two prices; and the change of all prices to one reference of the
// manufacturer's price table. It writes the item rows only, never the header totals, and
// those of an order with a posting not at all (PostedItemsRefusal, orders/posted_items.h).
class ItemListPricing {
public:
    ItemListPricing(TDMTab &dm, int pedido);

    // Recomputes DES, PRECOUNITARIO, PRECOTOTAL (and QTDTOTAL as read) of every
    // item, in one transaction.
    ItemListRecalculation recalculate();

    // Refills the reference list CONREF with the references of the manufacturer's
    // price table, each once, in the order of first appearance; returns them.
    // Throws DbError when the price table cannot be read (CONREF is then unchanged).
    QStringList fillReferenceList(int codRep);

    // CODIGOFORNECEDOR of the order's header; empty when there is no header.
    std::optional<int> headerManufacturer();

    // Whether the price table of the manufacturer has the reference.
    bool priceTableHas(int linha, const QString &reference);

    // Gives every item the price of its product in the reference (items whose
    // product has no price there keep theirs), recalculates and records the
    // reference on the header, all in one transaction.
    ItemListRecalculation reprice(int linha, const QString &reference);

    // The recalculation, inside a transaction the caller holds on the order database.
    ItemListRecalculation recalculateWithin();

private:
    // The switches of the order's manufacturer that the calculation follows.
    OrderCalculationSwitches orderSwitches();

    TDMTab &m_dm;
    int m_pedido;
};

// The notice for an item whose total quantity is 0.
QString zeroQuantityMessage(int item);

} // namespace repquib
