#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace repquib {

// The manufacturer's commission on an order and the sales people's part of it.
// Plain arithmetic over the figures below, no database: money and percentages
// carry four decimals, a product of two of them is rounded to four decimals
// (halves to even) and a percentage p is used as the fraction p / 100, itself
// kept to four decimals.

// What the commission reads of an order (CAPPED, or the order list's copy of it).
struct CommissionOrder {
    double valorPedido = 0;          // VALORPEDIDO; 0 when missing
    std::optional<double> totIpi;    // TOTIPI
    std::optional<double> totSubTri; // TOTSUBTRI
    double perComRep = 0;            // PERCOMREP, the order's stored percentage
};

// What it reads of the represented manufacturer (REPRES).
struct CommissionManufacturer {
    // COMIPI: 1 = the proposal and the order's commission leave the taxes out; 0 = the
    // commission value and the item commission keep them in. Missing: neither.
    std::optional<int> comIpi;
    double percentualComissao = 0;   // PERCENTUALCOMISSAO, the default percentage
};

// One order item and its product's own percentage (IMPPED with PRODUTO.PERCOM).
struct CommissionItem {
    double precoTotal = 0;
    double valorDigitado = 0;        // typed unit price
    double qtdTotal = 0;
    double ipiPer = 0;               // IPI percentage
    double subTri = 0;               // tax-substitution percentage
    double productRate = 0;          // the product's PERCOM; 0 also when it has no product
};

// p / 100 kept to four decimals (2,545 % is 0,0254 and 2,555 % is 0,0256).
double percentFraction(double percent);

// The percentage in use, as a fraction: the one typed for the order, else the
// order's stored one, else the manufacturer's default. 0 means that the commission
// is computed item by item.
double commissionRate(double typedPercent, const CommissionOrder &order, const CommissionManufacturer &manufacturer);

// The order's taxes in proportion to an amount of it: amount × (TOTIPI + TOTSUBTRI)
// / VALORPEDIDO, with TOTIPI alone when the sum is missing or 0. 0 for an order
// value of 0. The money reports take the taxes out of invoiced amounts with it.
double taxShare(double amount, const CommissionOrder &order);

// The commission of a whole order summed item by item from each product's own
// percentage; with COMIPI 0 an item counts its whole total, otherwise its total less
// its IPI and tax substitution computed on the typed unit price. Items whose product
// has no percentage add nothing.
double itemCommission(const std::vector<CommissionItem> &items, const CommissionManufacturer &manufacturer);

// The item commission, asked for only when the percentage in use is 0.
using ItemCommissionSource = std::function<double()>;

// The commission proposed for an amount being invoiced: amount × rate, less the
// taxes' share of it when COMIPI is 1; with a rate of 0, the item commission in
// proportion to the part of the order invoiced.
double proposedCommission(double amount, double rate, const CommissionOrder &order,
                          const CommissionManufacturer &manufacturer, const ItemCommissionSource &items);

// An amount less the order's taxes in proportion to it, as the commission of an
// amount sees it: nothing is taken out with COMIPI 0 or a missing TOTIPI or TOTSUBTRI.
double amountWithoutTaxes(double amount, const CommissionOrder &order, const CommissionManufacturer &manufacturer);

// The commission of an amount at the order's stored percentage, the taxes' share
// taken out unless COMIPI is 0 (a missing TOTSUBTRI takes nothing out).
double commissionValue(double amount, const CommissionOrder &order, const CommissionManufacturer &manufacturer);

// The commission of the whole order, in cents: VALORPEDIDO × rate (less the taxes
// when COMIPI is 1), or the item commission with a rate of 0.
double orderCommission(double rate, const CommissionOrder &order, const CommissionManufacturer &manufacturer,
                       const ItemCommissionSource &items);

// The part of a typed commission that remains once the manufacturer's share paid at
// invoicing (PERCOMFAT, in percent) is taken out; with no PERCOMFAT, all of it.
double netCommission(double typedCommission, std::optional<double> perComFat);

} // namespace repquib
