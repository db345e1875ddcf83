#pragma once

#include "orders/item_entry.h"
#include "orders/launch_order.h"
#include "orders/product_data.h"

#include <QString>

namespace repquib {

class TDMTab;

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
