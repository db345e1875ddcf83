#pragma once

#include "tests/figures/typed_order.h"
#include "tests/printout/printed_order.h"
#include "tests/realistic/realistic_installation.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

namespace repquib {
class TDMTab;
}

namespace repquib::testing {

// What one generated order showed, printed and kept under its manufacturer's switches.
struct ObservedOrder {
    int pedido = 0;
    int manufacturer = 0;        // its batch's
    int layout = 0;              // the order layout it printed on
    bool priced = true;          // its layout prints unit prices and line totals
    bool linesMakeTotal = false; // no cascade nor discount on the whole order
    TypedOrder typed;            // what was typed to make it
    double storedValue = 0;      // CAPPED.VALORPEDIDO
    double storedDiscount = 0;   // CAPPED.TOTDES
    double storedIpi = 0;        // CAPPED.TOTIPI
    double storedSt = 0;         // CAPPED.TOTSUBTRI
    double storedQuantity = 0;   // CAPPED.QTDTOTAL
    QString headerTotal;         // the order window's header field, opening the order
    QString finalTotal;          // the order window's final screen
    QString finalDiscount;
    QStringList plainText;       // the plain-text printout's lines
    std::vector<bool> typedAtNet; // per item: typed at the price it is sold at, nothing off or on top
    PrintedOrder printed;        // read from the PDF of its layout
    QString xmlCopyName;         // the name of the XML copy's header file
    QVariant xmlCopyValue;       // the XML copy's VALORPEDIDO
};

// Orders as users make them, generated with a fixed seed in fresh databases of the realistic
// installation, in six batches, each of a manufacturer of its own with one setting of the
// switches, set before its first order (line totals of two or four decimals; position 15 "0",
// "S" for the order's cascade on the items or "1" for the order valued at its typed prices):
// items of four-place prices up to 9.999,9999 and pieces up to 99.999 with halves, thousandths
// or ten-thousandths (a size grid's first size in halves), discounts, discounts in value per
// piece, item cascades, IPI and ST, an order cascade and a discount in value on some,
// calculated as the order window calculates them, some programmed by their delivery date and
// some followed by a programmed follow-up. Each order is opened as the order window opens it,
// printed as plain text and on one of the 22 layouts in turn (its PDF read), and its XML copy
// read.
class GeneratedOrders {
public:
    GeneratedOrders();
    ~GeneratedOrders();
    GeneratedOrders(const GeneratedOrders &) = delete;
    GeneratedOrders &operator=(const GeneratedOrders &) = delete;

    TDMTab &dm();
    // A path in the installation's folder.
    QString path(const QString &name) const;

    const std::vector<ObservedOrder> &orders() const;
    // The follow-ups, each with the total its own plain text printed.
    const std::map<int, QString> &followUps() const;

private:
    class Maker;
    std::unique_ptr<Maker> m_maker;
};

// Made once for the whole test program.
GeneratedOrders &generatedOrders();

// The TOTAL of a plain-text printout, as printed.
QString plainTextTotal(const QStringList &lines);

} // namespace repquib::testing
