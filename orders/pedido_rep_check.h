#pragma once

#include <QString>

namespace repquib {

class TDMTab;

// PedidoRep leaving on a new order: true when another order of the manufacturer
// already carries this manufacturer's order number ("Nr.Pedido da Representada ja existente").
bool pedidoRepExists(TDMTab &dm, const QString &pedidoRep, int codigoFornecedor, int pedido);

} // namespace repquib
