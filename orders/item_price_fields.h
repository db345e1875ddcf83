#pragma once

#include <QString>

namespace repquib {

// The money fields of the item screen, as their texts.
struct ItemPriceFields {
    QString valDig;   // "Valor Unitário"
    QString desconto; // "Desc.(%)"
    QString valDes;   // "Desc.Valor"
};

// The reference prices of the chosen product.
struct ItemReferencePrices {
    double preco = 0;       // list price PRODUTO.PRECO_VENDA
    double precoProOri = 0; // price-table price when there is one, else the list price
};

// Leaving the unit price. A price typed below the reference is a discount counted
// once: with "calcule o desconto" on and a price below the list price, a percentage
// on the list price with the list price back in the field; otherwise the typed price
// stays, as the price charged and the base of IPI and ST, and the discount in value
// goes back to 0. After Esc the text is not formatted (nor turned into a percentage).
// Returns false when the text is no number: the fields then stay as they were (an
// empty field becomes "0").
bool leaveUnitPrice(ItemPriceFields &fields, const ItemReferencePrices &prices, bool calDes, bool escape);

// Leaving the discount in value. With "calcule o desconto" on, a value below the
// list price becomes a percentage on the list price and the value goes back to 0.
// Returns false when the text is no number.
bool leaveValueDiscount(ItemPriceFields &fields, const ItemReferencePrices &prices, bool calDes, bool escape);

// The unit price checked on entering the tax fields: its value, 0 when it is empty,
// zero or no number (up to four "." separators are ignored).
double unitPriceCheck(const QString &valDig);

} // namespace repquib
