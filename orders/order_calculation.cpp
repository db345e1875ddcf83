/*
 * Runs the calculation of an order from the window's request. The carrier check comes first and
 * can refuse before anything is written; then figures, stock and programming date are stored under
 * one OrderWrite, and the XML copy is written once that is committed. calculateWithStockWithin
 * holds the part that other callers can run inside transactions of their own.
 */
#include "orders/order_calculation.h"

#include "orders/manufacturer_flags.h"
#include "orders/order_programming.h"
#include "orders/order_stock.h"
#include "orders/order_write.h"
#include "orders/order_xml_copy.h"

#include <QDate>

namespace repquib {

namespace {

constexpr int kCarrierCompulsory = 4;
constexpr int kDeliveryIsProgramming = 19;

} // namespace

OrderTotals calculateWithStockWithin(TDMTab &dm, const RecalculationInput &input)
{
    // The figures come first, as the stock is then taken out for the items as they now stand.
    const OrderTotals totals = OrderRecalculation(dm).recalculateWithin(input);
    OrderStock stock(dm);
    // Giving back before taking out keeps an order calculated twice from taking its stock twice.
    stock.EstornaEstoquePedido(input.pedido);
    stock.BaixaEstoquePedido(input.pedido);
    return totals;
}

QDate typedDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

OrderCalculation::OrderCalculation(TDMTab &dm) : OrderCalculation(dm, OrderXmlCopy::defaultFolder()) {}

OrderCalculation::OrderCalculation(TDMTab &dm, QString copyFolder) : m_dm(dm), m_copyFolder(std::move(copyFolder)) {}

QString OrderCalculation::missingCarrierMessage()
{
    return QStringLiteral("CÓDIGO TRANSPORTADORA NÃO FOI PREENCHIDA  ");
}

CalculationResult OrderCalculation::CalPedIDOClick(const CalculationRequest &request)
{
    CalculationResult result;
    if (ManufacturerFlags(request.parEmp).isOn(kCarrierCompulsory) && request.codTra.trimmed().isEmpty()) {
        result.refusal = missingCarrierMessage();
        return result;
    }

    const int pedido = request.recalculation.pedido;
    {
        // An exception thrown in this block skips the commit, so figures, stock and programming
        // are kept together or not at all.
        OrderWrite write(m_dm);
        result.totals = calculateWithStockWithin(m_dm, request.recalculation);
        if (ManufacturerFlags(request.parEmp).isOn(kDeliveryIsProgramming)) {
            const QDate date = typedDate(request.dataEntregaD);
            // A delivery date that is empty or does not convert programs nothing.
            if (date.isValid())
                result.programmed = OrderProgramming(m_dm).GravaProgramacaoPedido(pedido, date);
        }
        write.commit();
    }
    result.done = true;

    // The calculation is already committed here, so a failed copy is only reported: done stays
    // true and copyError says why.
    try {
        OrderXmlCopy(m_dm, m_copyFolder).write(pedido, request.remark);
    } catch (const OrderXmlCopyError &error) {
        result.copyError = error.message();
    }
    return result;
}

} // namespace repquib
