/*
 * Converts amounts between typed text and numbers for the posting panel, and works out the
 * percentages, commission and invoice number it proposes. Typed text loses its thousands dots
 * before it is read, and text that is no number counts as 0.
 */
#include "finance/posting_panel.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "order_query/order_list.h"
#include "orders/money_text.h"
#include "platform/shown_number.h"

namespace repquib {

QString panelAmountText(double value)
{
    return shownNumber(value, 2);
}

QString amountEditText(double value)
{
    const double amount = roundMoney(value);
    // 34,5 is unchanged by rounding to cents and gives 34,50; 34,9999 is not, and keeps its
    // places.
    return roundCents(amount) == amount ? panelAmountText(amount) : plainNumberText(amount);
}

QString formattedPanelAmount(const QString &text)
{
    return panelAmountText(readTypedNumber(withoutThousandsDots(text)).value_or(0.0));
}

double defaultOrderPercent(const SettlementOrder &order, const SettlementManufacturer &manufacturer)
{
    // A stored 0 means that the order has no percentage of its own.
    return order.commission.perComRep != 0 ? order.commission.perComRep : manufacturer.commission.percentualComissao;
}

double defaultSalesPersonPercent(TDMTab &dm, const SettlementOrder &order, int codVen)
{
    if (order.perComVen != 0)
        return order.perComVen;
    double percent = 0;
    if (const std::optional<SalesPersonRate> rate = readManufacturerRate(dm.DalmorQuib, order.codigoFornecedor, codVen))
        percent = rate->perCom;
    // Looked up for the order's sales person, not codVen. A rate of 0 here replaces a 5 found
    // above, and percent == 0 then lets the person's default in below.
    if (const std::optional<SalesPersonRate> rate =
            readClientRate(dm.DalmorQuib, order.codigoVendedor, order.codigoFornecedor, order.codigoCliente))
        percent = rate->perCom;
    // A sales person's own default is proposed for the order's own sales person only.
    if (percent == 0 && codVen == order.codigoVendedor) {
        if (const std::optional<SalesPerson> person = readSalesPerson(dm.DalmorQuibTransFB, codVen))
            percent = person->comissao;
    }
    return percent;
}

double proposedPanelCommission(TDMTab &dm, const PedidoListado &row, const QString &valEnt, const QString &comPed,
                               const CommissionManufacturer &manufacturer)
{
    const CommissionOrder order{row.ValorPedido, row.TotIpi, row.TotSubTri, row.PerComRep};
    const double amount = readTypedNumber(withoutThousandsDots(valEnt)).value_or(0.0);
    const double typed = readTypedNumber(withoutThousandsDots(comPed)).value_or(0.0);
    const int pedido = row.PEDIDO;
    // The item commission is passed as a function, so the items are read when it is called and not
    // before.
    return proposedCommission(roundMoney(amount), commissionRate(typed, order, manufacturer), order, manufacturer,
                              [&dm, pedido, &manufacturer] {
                                  return itemCommission(readCommissionItems(dm, pedido), manufacturer);
                              });
}

QString proposedInvoiceNumber(FbConnection &main, int codRep, int pedido)
{
    // With 120-1 and 120-2 taken, order 120 gets 120-3. The number is not reserved: if another
    // computer posts it first, InvoicePosting::writeOnce() refuses the posting.
    for (int k = 1;; ++k) {
        const QString nf = QStringLiteral("%1-%2").arg(pedido).arg(k);
        if (!invoiceOwner(main, codRep, nf))
            return nf;
    }
}

void storePaymentCondition(FbConnection &main, int pedido, const QString &condition)
{
    Statement(main, QStringLiteral("update CAPPED set CONDICAOPAGAMENTO = ? where PEDIDO = ?")).exec({condition, pedido});
}

} // namespace repquib
