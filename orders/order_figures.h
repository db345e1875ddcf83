#pragma once

#include <vector>

namespace repquib {

// The money of an order as its printout prints it and the order window shows it, worked
// out from what a reader finds on the item lines, so that the paper adds up to the cent:
// each line total is its quantity times its unit price as printed (prices print with the
// decimals they are used with), and the order's cascade is taken step by step, to the cent,
// from what the lines come to before their discount in value and without their taxes; then
// the discount in value on the whole order comes off and the taxes come on top.

// One item line: its stored quantity and prices.
struct FigureLine {
    double quantity = 0;      // QTDTOTAL
    double typedPrice = 0;    // VALORDIGITADO, the gross unit price
    double unitPrice = 0;     // PRECOUNITARIO, the net unit price less the discount in value
                              // per unit (its taxes included, unless the order is valued at its
                              // typed prices)
    double valueDiscount = 0; // VALDES, the discount in value per unit
};

// What else of the order the figures depend on.
struct FigureTerms {
    std::vector<double> orderCascade; // the order's cascade, percentages in order (10 = 10 %)
    bool cascadeInPrices = false;     // the cascade has lowered the items' prices already
    bool valuedAtTypedPrices = false; // the order value counts the typed prices with their
                                      // taxes; the lines' unit prices carry no taxes
    int lineDecimals = 2;             // decimals the line totals print with
    double ipi = 0;                   // TOTIPI
    double st = 0;                    // TOTSUBTRI
    double valueDiscount = 0;         // VALDESDIG, the discount in value on the whole order
    double storedTotal = 0;           // VALORPEDIDO, for an order without lines
    double storedDiscount = 0;        // TOTDES, for an order without lines
};

// The totals, each as printed (money to the cent).
struct OrderFigures {
    double quantity = 0; // Tot.Itens: the quantities as printed
    double gross = 0;    // Tot.Bruto: each quantity times its gross price, line by line
    double discount = 0; // Tot.Desc.: every discount the lines and the order took
    double net = 0;      // Tot.Sem Imp.: the value without taxes
    double ipi = 0;      // Tot.de Ipi
    double st = 0;       // Tot.Sub.Trib.
    double total = 0;    // the order total: net and taxes
    double cascade = 0;  // the order's cascade as it comes off the lines (0 when it lowered
                         // the items' prices instead, which the lines show already)
    double valueDiscount = 0; // the discount in value on the whole order, as it comes off after
                              // the cascade
};

// A line total as printed: the quantity times the unit price, exactly, rounded to the
// decimals given, up to 8 (halves away from zero, as numbers print).
double printedLineTotal(double quantity, double unitPrice, int decimals);

// The order's figures from its lines in item order. An order without lines takes its total
// and discount as stored.
OrderFigures orderFigures(const std::vector<FigureLine> &lines, const FigureTerms &terms);

} // namespace repquib
