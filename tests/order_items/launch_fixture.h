#pragma once

#include "order_items/order_context.h"
#include "tests/orders/order_items_fixture.h"

#include <QVariantMap>

namespace repquib::testing {

// Catalogue rows for the launches of many items, each test under a manufacturer
// of its own; and the states its orders are left in.
class LaunchTest : public OrderTest {
protected:
    // An order of the fixture's header alone, with its stored totals, that the test keeps
    // without items.
    static int orderTypedByItsTotal(int manufacturer = 5);
    // The test ends with the order's items saved (by the item screen's save, a launch or the
    // item list) and before the order window's calculation, which the window asks for next.
    static void leftForItsCalculation(int pedido);
    // An order of the past as the order window left it: calculated.
    static void calculated(int pedido);

    static void product(int linha, int seq, const QString &code, double price, const QVariantMap &more = {});
    static void colour(int linha, int seq, int n, const QString &name);
    static void size(int linha, int seq, int n, const QString &name);
    static OrderContext context(int pedido, int codRep, int codCli = 7);
};

} // namespace repquib::testing
