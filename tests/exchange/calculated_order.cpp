#include "tests/exchange/calculated_order.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/order_recalculation.h"
#include "orders/switch_change_figures.h"

#include <gtest/gtest.h>

namespace repquib::testing {

void calculateAsMade(TDMTab &dm, int pedido)
{
    Statement header(dm.DalmorQuib, QStringLiteral("select VALDESDIG, VALORENTREGUE, CODIGOFORNECEDOR from CAPPED "
                                                   "where PEDIDO = ?"));
    header.exec({pedido});
    ASSERT_TRUE(header.next()) << pedido;
    const double valueDiscount = header.number(0);
    const QVariant delivered = header.value(1);
    const int manufacturer = header.value(2).toInt();
    header.close();
    Statement delivery(dm.DalmorQuib, QStringLiteral("update CAPPED set VALORENTREGUE = ? where PEDIDO = ?"));
    delivery.exec({0.0, pedido});
    const ManufacturerFlags flags = switchesInPlace(dm.DalmorQuibTransFB, manufacturer);
    OrderRecalculation(dm).recalculate({pedido, calculationSwitches(flags.text()), valueDiscount});
    delivery.exec({delivered, pedido});
}

} // namespace repquib::testing
