#pragma once

#include <QString>

namespace repquib {
struct ChaveProduto;
class TDMTab;
} // namespace repquib

namespace repquib::testing {

// The product's stock and the stock movements the order holds, as one text:
// "stock count/pieces/value", the value to the cent.
QString orderStockText(TDMTab &dm, const ChaveProduto &product, int pedido);

} // namespace repquib::testing
