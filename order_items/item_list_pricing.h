#pragma once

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

// The item list's own pricing of one order: every item from its typed price, its
// own discount, the cascade of its product and colour, IPI and ST; and the change
// of all prices to one reference of the manufacturer's price table. It writes the
// item rows only, never the header totals.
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

    TDMTab &m_dm;
    int m_pedido;
};

// The recalculation rule of one item: the typed price less the item's own
// discount, then each non-zero step of the cascade, each rounded to four decimals;
// IPI on the net value, ST on the net value with IPI.
struct ItemListPrice {
    double unitPrice = 0;
    double lineTotal = 0;
    QString des; // the steps applied, "5 2 "
};
ItemListPrice itemListPrice(double typedPrice, double quantity, double discountPercent,
                            const std::vector<double> &steps, double ipiRate, double stRate);

// The notice for an item whose total quantity is 0.
QString zeroQuantityMessage(int item);

} // namespace repquib
