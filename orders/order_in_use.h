#pragma once

#include "data/shared_query.h"

#include <QString>

namespace repquib {

class TDMTab;

// The in-use mark of an order (CAPPED.SEL): "U" while an order window works on the
// order, " " once it left it, "." on a new row. The mark is advisory: it warns the
// next user and can be taken over.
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
    SharedQuery m_query; // the window's own CAPPED query
};

} // namespace repquib
