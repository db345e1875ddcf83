#pragma once

#include "finance/settlement_reads.h"

#include <QString>

namespace repquib {

class FbConnection;
class TDMTab;
struct PedidoListado;

// What the posting panel offers in its fields, and the writes it makes by itself.

// An amount as the panel and its grid show it (mask "###,###,##0.00"): 1.234,50.
QString panelAmountText(double value);

// An amount as a grid's editor starts from it: as the grid shows it when it has no more
// places than cents, else with every place stored (34,9999), so that an editor left
// unchanged writes back the same amount.
QString amountEditText(double value);

// An amount field as it shows after it is left: "1234,5" becomes "1.234,50"; a text
// that is no number becomes "0,00".
QString formattedPanelAmount(const QString &text);

// "Comissão do pedido": the order's stored percentage, else the manufacturer's default.
double defaultOrderPercent(const SettlementOrder &order, const SettlementManufacturer &manufacturer);

// "Comissão do vendedor": the order's stored percentage; else the rate of the sales
// person in the panel's CodVen for the manufacturer, overridden by the rate of the order's
// sales person for the manufacturer and client (even a rate of 0); else, when CodVen is
// the order's own sales person, his default. Throws DbError.
double defaultSalesPersonPercent(TDMTab &dm, const SettlementOrder &order, int codVen);

// The commission that "Valor da comissão" proposes for the amount typed in "Valor
// Entregue", from the listed order's figures at the percentage typed in "Comissão do
// pedido" (else the order's, else the manufacturer's, else item by item). Throws DbError.
double proposedPanelCommission(TDMTab &dm, const PedidoListado &row, const QString &valEnt, const QString &comPed,
                               const CommissionManufacturer &manufacturer);

// The invoice number proposed when "Nota Fiscal (ou ENTER)" is left empty: the order
// number, "-" and the first k from 1 that the manufacturer has not posted. Throws DbError.
QString proposedInvoiceNumber(FbConnection &main, int codRep, int pedido);

// Stores the payment condition typed for the order. Throws DbError.
void storePaymentCondition(FbConnection &main, int pedido, const QString &condition);

} // namespace repquib
