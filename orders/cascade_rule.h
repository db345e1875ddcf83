#pragma once

#include <QString>

#include <vector>

namespace repquib {

// A cascade of discount percentages (10 means 10 %), applied in order: each
// non-zero percentage takes its share of what the previous one left, so 10 and
// then 5 take 14,5 % off. Amounts and the values left are rounded to four
// decimals, halves to even.
struct CascadeResult {
    double value = 0;    // what is left
    double discount = 0; // the sum of the step amounts
};

// firstBaseReduction lowers the base of the first non-zero step only (the item's
// value discount for the whole line).
CascadeResult applyCascade(double value, const std::vector<double> &percents, double firstBaseReduction = 0.0);

enum class CascadeTextStyle {
    Blanks,          // "10 5 ": every non-zero percentage and a blank
    Percents,        // "10% 0% 5% ": every percentage, zero included
    NonZeroPercents, // "10% 5% "
};

QString cascadeText(const std::vector<double> &percents, CascadeTextStyle style);

// One item under entry, as the item screen holds it.
struct ItemPriceInput {
    double price = 0;                // typed unit price
    double quantity = 0;             // total quantity of the item
    double valueDiscountPerUnit = 0; // discount in value per unit
    double discountPercent = 0;      // the item's single discount percentage
    double ipiRate = 0;
    double stRate = 0;
    bool withoutIpi = false;         // "sem ipi"
    bool withoutSt = false;          // "sem sub.tributária"
    bool discountOnItems = false;    // the order cascade lowers each item's price
};

struct ItemCascades {
    std::vector<double> item;      // the item's own rows, pending ones included
    bool itemHasOwn = false;       // at least one own row could be read
    std::vector<double> templ;     // the computer's template for items without own rows
    std::vector<double> order;     // the order's cascade
};

struct ItemPriceResult {
    double valLiq = 0;       // the line's net value (unit net after the order cascade, less
                             // the discount in value, when the order cascade lowers the items)
    double valLiqFin = 0;    // unit net after the order cascade
    double valTotImp = 0;    // IPI and ST of the line
    double valLiqComImp = 0; // valLiq + valTotImp
    QString des;             // the percentages applied to the item, "10 5 "
    bool usedTemplate = false;
};

// The value of the item under entry, from its price, discounts, taxes and cascades.
ItemPriceResult calculateItemPrice(const ItemPriceInput &input, const ItemCascades &cascades);

// One stored item, as the order calculation reads it.
struct StoredItemValues {
    double quantity = 0;      // QTDTOTAL
    double typedPrice = 0;    // VALORDIGITADO
    double discountPercent = 0;
    double valueDiscountPerUnit = 0;
    double ipiRate = 0;
    double stRate = 0;
    double sizes[15] = {};    // T1..T15
    bool quantityLoaded = false; // QTDTOTAL was set by a load (orders/loaded_items.h) and counts
                                 // whatever the sizes add up to
};

struct OrderCalculationSwitches {
    bool discountOnItems = false;  // the order cascade lowers each item's price
    bool typedPriceWithTaxes = false; // the order value counts the typed price plus taxes
    bool fourDecimalLines = false; // line totals count, and print, with four decimals
};

// Whether the manufacturer's flag string has the order value count the typed
// price plus taxes (a "1" at position 15; the order window's own switch stores
// "S" there, which leaves it off).
bool countsTypedPriceWithTaxes(const QString &manufacturerFlags);

struct RecalculatedItem {
    double quantity = 0;      // the quantity the line is computed and stored with
    double unitPrice = 0;     // PRECOUNITARIO
    double lineTotal = 0;     // PRECOTOTAL
    QString des;              // "10% 5% "
    double ipi = 0;           // of the line
    double st = 0;            // of the line
    double discount = 0;      // of the line: item, cascade and order cascade amounts, value discount
    double orderValue = 0;    // what the line adds to the order value, unrounded (the order
                              // value is summed exactly and rounded once)
};

RecalculatedItem recalculateItem(const StoredItemValues &item, const std::vector<double> &itemCascade,
                                 const std::vector<double> &orderCascade, const OrderCalculationSwitches &switches);
// The same figures without the discount text (`des` left empty), for a search that weighs many
// prices of one item.
RecalculatedItem recalculateItemFigures(const StoredItemValues &item, const std::vector<double> &itemCascade,
                                        const std::vector<double> &orderCascade,
                                        const OrderCalculationSwitches &switches);

} // namespace repquib
