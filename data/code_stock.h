#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace repquib {

class FbConnection;

// The stock of a factory code. The pieces of a code are one stock however many
// manufacturers have a product of it: the stock import keeps a shared code's stock on the
// first of its products, and each manufacturer's orders, loads and entries move his own
// product's, so a product's ESTOQUE is only its share and what is on hand is the sum over
// every product of that very code (the engine's comparison ignores trailing blanks; their
// lengths keep such codes apart). Wherever a product's stock is shown, listed or printed
// it is its code's; a figure typed for it sets its code's.

// A column for a select over PRODUTO, the table named `table` there (its alias, or PRODUTO
// itself), that gives the stock of the row's code; the row's own when it has no code.
QString codeStockColumn(const QString &table);

// The stock of the code of the product of that key: nothing when there is no such product,
// a null when neither it nor its code's other products hold a figure. Throws DbError.
std::optional<QVariant> codeStockOf(FbConnection &master, int linha, int classe, int seq);

// What the products of a code other than the one of that key hold: setting the code's stock
// to a figure leaves that product the figure less this. Throws DbError.
double codeStockBesides(FbConnection &master, const QString &code, int linha, int classe, int seq);

} // namespace repquib
