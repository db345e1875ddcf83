/*
 * Finds the items of an order whose pieces a load set, and words the mark for those loaded with
 * other pieces than ordered. loadedItems reads the database; loadedShortMark works only on the
 * flag and counts handed to it.
 */
#include "orders/loaded_items.h"

#include "data/statement.h"
#include "platform/shown_number.h"

namespace repquib {

QSet<int> loadedItems(FbConnection &main, int pedido)
{
    // A CARGA row counts only when its load is marked "S" in EFETIVADO. The union gives an item
    // found in both places once.
    Statement rows(main, QStringLiteral("select c.ITEMPED from CARGA c where c.PEDIDO = ? and c.ITEMPED is not null "
                                        "and exists (select 1 from NOMECARGA n where n.DESCRICAONOMECARGA = "
                                        "c.DESCRICAONOMECARGA and n.EFETIVADO = ?) "
                                        "union select r.ITEM from IMPCARREM r where r.PEDIDO = ?"));
    rows.exec({pedido, QStringLiteral("S"), pedido});
    QSet<int> items;
    while (rows.next())
        items.insert(rows.value(0).toInt());
    return items;
}

QString loadedShortMark(bool loaded, double pieces, double sizesSum)
{
    // Both counts are rounded alike before they are compared, so that a trace of binary arithmetic
    // (0.1 + 0.2 against 0.3) prints no mark.
    const double ordered = roundShown(sizesSum, 4);
    const double carried = roundShown(pieces, 4);
    if (!loaded || ordered == 0.0 || carried == ordered)
        return {};
    return QStringLiteral("CARREGADO %1 DE %2").arg(shownQuantity(carried), shownQuantity(ordered));
}

} // namespace repquib
