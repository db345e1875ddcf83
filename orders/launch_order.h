#pragma once

#include <QString>

namespace repquib {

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

} // namespace repquib
