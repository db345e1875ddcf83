#pragma once

#include "data/shared_query.h"

#include <QString>

namespace repquib {

class FbConnection;
class TDMTab;

// The in-use mark of an order (CAPPED.SEL): "U" while an order window works on the
// order, " " once it left it, "." on a new row. The mark is advisory: it warns the
// next user and can be taken over. A program that ends without leaving the order (a crash,
// a power cut) leaves its "U" behind; so the program that sets the mark also holds the order,
// for as long as its attachment to the main database lives, in a variable of that
// attachment's session that the others can see. An order is held by another running program
// only while both are there (heldElsewhereCondition).
class OrderInUseMark {
public:
    explicit OrderInUseMark(TDMTab &dm);

    static const QString kInUse; // "U"
    static const QString kFree;  // " "

    // The order's mark, or an empty text when it cannot be read.
    QString mark(int pedido);
    bool inUse(int pedido) { return mark(pedido) == kInUse; }

    // Marks the order in use unless it already is; errors are ignored.
    void MarcaPedidoEmUso(int pedido);
    // Marks the order free; errors are ignored.
    void LiberaPedidoEmUso(int pedido);
    // Writes a mark; errors are ignored.
    void setMark(int pedido, const QString &mark);

private:
    // The order is held by this program while it is marked "U", and not otherwise.
    void hold(int pedido, bool held);

    FbConnection &m_main;
    SharedQuery m_query; // the window's own CAPPED query
};

// The condition on the CAPPED row named `header` (its alias) that the order is marked in use by
// another program running now, attached to the same main database. A "U" that program left when
// it ended without leaving the order holds nothing.
QString heldElsewhereCondition(const QString &header);

} // namespace repquib
