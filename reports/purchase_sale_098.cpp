/*
 * Compares what each order sold for with what its lines cost to purchase. build() first reads the
 * purchase lines of the requested orders into OrderPurchases, then walks the orders in QCapPed and
 * joins the two by order number. It fills TCapPed and hands back the lines that lack a purchase
 * price, leaving it to the caller to show them. sheet() describes the same rows for the workbook.
 */
#include "reports/purchase_sale_098.h"

#include "data/dmtab.h"
#include "reports/order_purchase.h"
#include "reports/report_request.h"

#include <QDate>

namespace repquib {

ReportRows PurchaseSaleReport::dataSet()
{
    // The client's name as wide as its column: the report prints it whole.
    return ReportRows(QStringLiteral("frxDBDatasetCapPed"), {{QStringLiteral("PEDIDO"), FieldType::Integer},
                                                             {QStringLiteral("CLIENTE"), FieldType::Text, 80},
                                                             {QStringLiteral("DataPedido"), FieldType::Date},
                                                             {QStringLiteral("ValorPedido"), FieldType::Currency},
                                                             {QStringLiteral("ValorCompra"), FieldType::Currency},
                                                             {QStringLiteral("Resultado"), FieldType::Currency}});
}

QStringList PurchaseSaleReport::build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed, const RunProgress &progress)
{
    TCapPed.clear();
    OrderPurchases purchases;
    // The lines must be read before the loop, which asks for them order by order.
    purchases.read(dm, request);
    SharedQuery &q = dm.QCapPed;
    openPricedOrders(q, request);
    QStringList missingPrice;
    const int rows = q.recordCount();
    for (int row = 0; row < rows; ++row) {
        const int pedido = q.value(row, kPricedPedido).toInt();
        if (progress)
            progress(pedido);
        const std::vector<PurchaseLine> &lines = purchases.lines(pedido);
        for (const PurchaseLine &line : lines) {
            // Only a line that was found but has no price is named; one that was not found is
            // passed over here. Entries are not merged, so a product lacking a price in two orders
            // is listed twice, once with each order number.
            if (line.found && !line.precoCompra)
                missingPrice << line.produto + QStringLiteral(" Pedido: ") + QString::number(pedido);
        }
        // An order without a value counts as 0.00, so its result is the purchase value with a
        // minus sign.
        const QVariant valor = q.value(row, kPricedValorPedido);
        // Each amount to the cent, as printed, so that the totals add up.
        const double valorPedido = valor.isNull() ? 0.0 : printedCents(valor).toDouble();
        const double valorCompra = printedCents(purchaseValue(lines)).toDouble();
        const QVariant dataPedido = q.value(row, kPricedDataPedido);
        // An order without a date is listed under 1 January 1900, so the field is never null. The
        // difference of two rounded doubles can carry a binary remainder, hence the third
        // rounding: 100.10 less 62.35 is stored as 37.75.
        TCapPed.append({pedido, q.text(row, kPricedNomeCliente), dataPedido.isNull() ? QVariant(QDate(1900, 1, 1)) : dataPedido,
                        valorPedido, valorCompra, printedCents(valorPedido - valorCompra)});
    }
    return missingPrice;
}

WorkbookSheet PurchaseSaleReport::sheet(const ReportRequest &request)
{
    WorkbookSheet sheet;
    sheet.stem = QStringLiteral("PrecoCompraVenda");
    sheet.title = QStringLiteral("Demonstrativo de preço compra x vendas");
    sheet.titleRow = 1;
    sheet.periodRow = false;
    sheet.filterLines = {QStringLiteral("Cliente: ") + request.filtros.label(Filtro::Cliente),
                         QStringLiteral("Vendedor: ") + request.filtros.label(Filtro::Vendedor)};
    // Row 6 stays free between the headings and the first order.
    sheet.headingRow = 5;
    sheet.firstDataRow = 7;
    sheet.columns = {{QStringLiteral("PEDIDO"), QStringLiteral("PEDIDO"), SheetCell::Number},
                     {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), SheetCell::Text},
                     {QStringLiteral("DATA PEDIDO"), QStringLiteral("DataPedido"), SheetCell::Date},
                     {QStringLiteral("VALOR PEDIDO"), QStringLiteral("ValorPedido"), SheetCell::Amount},
                     {QStringLiteral("VALOR COMPRA"), QStringLiteral("ValorCompra"), SheetCell::Amount},
                     {QStringLiteral("DIFERENÇA"), QStringLiteral("Resultado"), SheetCell::Amount}};
    return sheet;
}

} // namespace repquib
