#pragma once

#include "orders/cascade_rule.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <utility>
#include <vector>

namespace repquib {

class FbConnection;

// What an order holds as typed, read once from the main database: each item's pieces, sizes,
// typed price, discount percentage, discount in value per unit and tax rates, its own cascade,
// the order's cascade and its discount in value. Everything an order's figures are worked out
// from (orders/order_working_out.h), and nothing else: the figures stored on it are read only to
// tell which rows a working-out changes.

struct TypedItem {
    QVariantList key; // PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ: the row's key
    int item = 0;     // ITEM
    QString cascadeProduct; // the product and colour its cascade rows are filed under
    QString cascadeColour;
    StoredItemValues typed; // pieces, typed price, discounts, rates, sizes; loaded or not
    std::array<bool, 15> sizeEmpty{}; // T1..T15 held no value

    // What the row holds now of what a working-out writes.
    bool storedQuantityRead = false;
    double storedQuantity = 0;
    bool storedUnitPriceRead = false;
    double storedUnitPrice = 0;
    bool storedLineTotalRead = false;
    double storedLineTotal = 0;
    QVariant storedDes;
};

struct TypedOrder {
    int pedido = 0;
    bool found = false;             // the header is there
    QVariant manufacturer;          // CODIGOFORNECEDOR, null when none
    double valueDiscount = 0;       // VALDESDIG, the discount in value on the whole order
    std::vector<double> orderCascade; // PERMULFIN, in sequence
    QHash<QString, std::vector<double>> itemCascades; // PERMUL, by product and colour
    std::vector<TypedItem> items;   // in item order

    // The item's own cascade, in sequence (none when it has no rows).
    const std::vector<double> &cascadeOf(const TypedItem &item) const;

    // What files a cascade among itemCascades: the product and colour its rows name.
    static QString cascadeKey(const QString &product, const QString &colour);
    static std::pair<QString, QString> productAndColourOf(const QString &cascadeKey);
};

// Reads the order in whatever transaction is open on the main database. Throws DbError.
TypedOrder readTypedOrder(FbConnection &main, int pedido);

} // namespace repquib
