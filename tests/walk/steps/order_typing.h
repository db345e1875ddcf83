#pragma once

#include "tests/walk/step.h"
#include "tests/walk/stored.h"
#include "tests/walk/walk_model.h"

#include <QString>

#include <vector>

namespace repquib {
class TDMTab;
}

namespace repquib::testing::walk {

// What the order window (037) does with the typing of a user, as its logic classes do it.

// An item as a user types it for a product: a four-place price up to 9.999,9999, pieces up to
// 99.999 (halves on a size), a discount, IPI and ST, a discount in value a piece, a cascade.
ItemVersion drawItem(WalkRandom &random, const Stored::Product &product);

// A cascade step as typed: 0,25 % to 40 %.
qint64 drawCascadeStep(WalkRandom &random);

// Saves an item ("GRAVA ITEM"), its cascade typed before through "F2-Desc.mult.", under the
// manufacturer's switches as the window holds them. Throws StepFailure when the save refuses it.
void saveItem(TDMTab &dm, int pedido, int manufacturer, const ItemVersion &item, const Stored::Product &product);

// The order's cascade as its panel stores it.
void addOrderCascadeStep(TDMTab &dm, int pedido, qint64 percent);
// The discount in value on the whole order, stored as its field stores it when left.
void storeOrderValueDiscount(TDMTab &dm, int pedido, qint64 valueDiscount);

// "Calculo do pedido" by the switches the window reads, then the commission percentages the
// final screen stores. Throws StepFailure when the calculation is refused or fails.
void calculateOrder(TDMTab &dm, int pedido, int manufacturer, qint64 valueDiscount, const QString &remark);

// A new order's header under a reserved number; returns the number.
int storeHeader(TDMTab &dm, const ModelOrder &order, int client);

// An item as the log tells it: "TENIS-2-CASUAL-02 12 x 79,9015 -5% ipi 5% st 3,875% -0,10/pc [10 5]".
QString itemText(const ItemVersion &item);
// An order's cascade and discount in value as the log tells them.
QString orderTermsText(const OrderVersion &version);

// The product of a typed item among the manufacturer's.
const Stored::Product *productOf(const std::vector<Stored::Product> &products, const QString &code);

} // namespace repquib::testing::walk
