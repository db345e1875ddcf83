#pragma once

#include <QString>

#include <optional>

namespace repquib {

class TDMTab;

// The commercial terms of an order: the defaults and checks of the header's terms and
// the final-screen fields stored as soon as they are left. Every value is bound;
// failures throw DbError.

// Where the focus goes when the delivery forecast (or the collection) is left after a
// quick header, by the manufacturer's settings: a required collection, payment
// condition or price-table reference still empty or "."; empty when all are there.
// Leaving the collection checks only the last two.
QString quickHeaderChainFocus(const QString &parEmp, const QString &colecao, const QString &condicaoPagamento,
                              const QString &referencia, bool fromCollection);

// The average term of the manufacturer's payment condition with that description
// (CONPGT.PRAZOMEDIO), which some manufacturers take as the price-table reference;
// none when there is no such condition or the code is not a whole number.
std::optional<QString> averageTerm(TDMTab &dm, const QString &codigoFornecedor, const QString &condicaoPagamento);

// The Nr Bloco proposed for a new order of the manufacturer: its PEDSEQ + 1 (1 when unreadable).
int nextNrBloco(TDMTab &dm, int codRep);

// The order total as the header shows it once left: up to four "." thousands
// separators dropped, the number read with the decimal comma (0 when it does not
// convert) and shown with two decimals and "." groups.
QString orderTotalText(const QString &typed);

// Freight types that pay the carrier to the door, so no re-dispatch carrier is taken.
bool freightIsCif(const QString &frete);

// The freight of a stored order, written at once; false when the order is not stored.
bool storeFreight(TDMTab &dm, int pedido, const QString &frete);
// The payment form of a stored order, written at once where it differs from the one the order
// holds: whether the order changed (false too when the order is not stored).
bool storeFormaPagamento(TDMTab &dm, int pedido, const QString &formaPagamento);

} // namespace repquib
