#pragma once

#include "orders/item_entry.h"
#include "orders/product_data.h"

#include <QString>

namespace repquib {

class TDMTab;

// The order that items are launched into, as the order window holds it.
struct OrderContext {
    int pedido = 0;
    int codRep = 0;      // the order's manufacturer
    int codCli = 0;      // the order's client
    QString colecao;     // the order's collection; empty, "." or ".." for every collection
    QString referencia;  // the order's price-table reference
    // Switches of the manufacturer, as the item save takes them.
    bool withoutIpi = false;
    bool withoutSt = false;
    bool discountOnItems = false;
    bool typedPriceWithTaxes = false;
};

// An item of a product filled as the product choice fills the item screen: the
// product's data, its price in the order's reference (else its list price), its
// IPI and ST (the client's ST agreed with the manufacturer first), and the
// quantity in its first size.
struct ProductItem {
    ItemEntry entry;
    bool refused = false; // the product's sizes cannot be placed in a grid
    QString message;
};
ProductItem productItem(TDMTab &dm, const OrderContext &order, const ProductRow &product, double quantity);

// The collection part of a product search for the order.
QString searchCollection(const QString &colecao);

} // namespace repquib
