/*
 * Brings an order of a test database to one of two states: calculated, or holding a saved item but
 * not yet calculated. The first function reads what the calculation needs from the order and runs
 * it with the manufacturer's switches; the second stops right after the item's save. A failed
 * ASSERT_TRUE leaves only the function it is in, so the calling test goes on.
 */
#include "tests/exchange/calculated_order.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/item_save.h"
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
    // The delivered value is 0 only while the order is calculated; the last statement puts back
    // the value read above, as a QVariant so that a null stays null.
    delivery.exec({0.0, pedido});
    const ManufacturerFlags flags = switchesInPlace(dm.DalmorQuibTransFB, manufacturer);
    OrderRecalculation(dm).recalculate({.pedido = pedido,
                                        .switches = calculationSwitches(flags.text()),
                                        .orderValueDiscount = valueDiscount,
                                        .sizesAsStored = false});
    delivery.exec({delivered, pedido});
}

void saveItemThenEndBeforeTheCalculation(TDMTab &dm, int pedido, int manufacturer)
{
    CascadeDiscounts(dm, pedido).addOrderPercent(10);
    ItemEntry entry;
    entry.pedido = pedido;
    entry.manufacturer = manufacturer;
    entry.noProductCheck = true;
    entry.codDaFabrica = QStringLiteral("BOTA-50");
    entry.descricao = QStringLiteral("BOTA DE COURO");
    entry.unidade = QStringLiteral("PAR");
    entry.valDig = QStringLiteral("50,00");
    // With these at 0, the item adds 3 x 50,00 = 150,00, and only the order's 10 % lowers it, to
    // 135,00.
    entry.desconto = entry.percIpi = entry.subTri = entry.valDes = QStringLiteral("0");
    entry.quantity = 3;
    const ItemSaveResult saved = ItemSave(dm).saveClicked(entry);
    ASSERT_TRUE(saved.saved) << saved.message.toStdString();
}

} // namespace repquib::testing
