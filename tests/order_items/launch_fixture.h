#pragma once

#include "order_items/order_context.h"
#include "tests/orders/order_items_fixture.h"

#include <QVariantMap>

namespace repquib::testing {

// Catalogue rows for the launches of many items, each test under a manufacturer
// of its own; and the states its orders are left in.
class LaunchTest : public OrderTest {
protected:
    // An order of the past as the order window left it: calculated.
    static void calculated(int pedido);

    static void product(int linha, int seq, const QString &code, double price, const QVariantMap &more = {});
    static void colour(int linha, int seq, int n, const QString &name);
    static void size(int linha, int seq, int n, const QString &name);
    static OrderContext context(int pedido, int codRep, int codCli = 7);
};

} // namespace repquib::testing
