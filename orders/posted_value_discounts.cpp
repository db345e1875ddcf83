/*
 * Fills in the per-unit value discounts that are null on a posted order's items, working them out
 * from the stored order and its total. It goes on only if the order has a posting and at least one
 * null VALDES, and it writes nothing when the worked-out typing is marked as retyped.
 */
#include "orders/posted_value_discounts.h"

#include "data/statement.h"
#include "orders/order_recalculation.h"
#include "orders/posted_figures.h"
#include "orders/sent_order_typing.h"
#include "orders/switch_change_figures.h"
#include "orders/typed_order.h"

namespace repquib {

void restorePostedValueDiscounts(FbConnection &main, int pedido, SwitchesInPlace &switches)
{
    Statement order(main, QStringLiteral("select c.CODIGOFORNECEDOR, c.VALORPEDIDO from CAPPED c where c.PEDIDO = ? "
                                         "and %1 and exists (select 1 from IMPPED i where i.PEDIDO = c.PEDIDO "
                                         "and i.VALDES is null)")
                              .arg(hasPostingCondition(QStringLiteral("c"))));
    order.exec({pedido});
    if (!order.next())
        return;
    // An order without a manufacturer is reckoned with default flags.
    const ManufacturerFlags now = order.isNull(0) ? ManufacturerFlags() : switches.of(order.value(0).toInt());
    const double total = order.number(1);
    order.close();

    const TypedOrder received = readTypedOrder(main, pedido);
    const SentTyping typing = typingOfSentOrder(received, sentFiguresOf(received, total), calculationSwitches(now.text()));
    if (typing.retyped)
        return;
    // The discount is bound first and item.key supplies the other six values, so the key must
    // follow the order of these columns. The null test at the end keeps discounts already stored
    // from being overwritten.
    Statement store(main, QStringLiteral("update IMPPED set VALDES = ? where PEDIDO = ? and FORNECEDOR = ? and CLASSE = ? "
                                         "and SEQUSUARIO = ? and COR = ? and SEQ = ? and VALDES is null"));
    for (const TypedItem &item : typing.typed.items) {
        // Items with a zero discount are not written and keep their null, so the order is examined
        // again at the next call.
        if (item.typed.valueDiscountPerUnit != 0.0)
            store.exec(QVariantList{item.typed.valueDiscountPerUnit} + item.key);
    }
}

} // namespace repquib
