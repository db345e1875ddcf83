/*
 * Turns the orders of a period into print rows and describes the same rows as a workbook sheet.
 * build opens the shared query through openOrdersWithClients and copies row by row into TCapPed.
 * sheet reads no orders: it refers to the data set's columns by name, so renaming a column in
 * orderReportDataSet affects it too.
 */
#include "reports/orders_in_period_053.h"

#include "data/dmtab.h"
#include "reports/period_orders.h"
#include "reports/report_request.h"

namespace repquib {

ReportRows OrdersInPeriodReport::dataSet()
{
    return orderReportDataSet();
}

void OrdersInPeriodReport::build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed, const RunProgress &progress)
{
    TCapPed.clear();
    SharedQuery &q = dm.QCapPed;
    openOrdersWithClients(q, request, QStringLiteral("DataPedido"));
    for (int row = 0; row < q.recordCount(); ++row) {
        const QVariant pedido = q.value(row, kPedido);
        if (progress)
            progress(pedido.toInt());
        // Values go in by position and must follow the columns of orderReportDataSet, beginning
        // with a blank for SEL. REPRESENTADA receives the client's NOMEFAN. Value and quantity
        // pass through printedCents and printedPieces first, so printout and workbook start from
        // the same figures.
        TCapPed.append({QStringLiteral(" "), pedido, q.value(row, kPedidoVendedor), q.text(row, kNomeFan), q.text(row, kNomeCliente),
                        q.text(row, kCondicaoPagamento), q.value(row, kDataPedido), q.text(row, kDataEntrega), q.text(row, kDesMul),
                        printedCents(q.value(row, kValorPedido)), printedPieces(q.value(row, kQtdTotal)), q.value(row, kCodigoCliente)});
    }
}

WorkbookSheet OrdersInPeriodReport::sheet(const ReportRequest &request)
{
    WorkbookSheet sheet;
    sheet.stem = QStringLiteral("PedidosEfetivados");
    sheet.title = QStringLiteral("PEDIDOS EFETIVADOS NO PERÍODO");
    const DatePeriod period = request.periodos.value(0);
    sheet.period = periodText(period.inicio, period.fim);
    // The three lines are written whether or not a filter is set, with whatever label the request
    // gives.
    sheet.filterLines = {QStringLiteral("NOME: ") + request.filtros.label(Filtro::Representada),
                         QStringLiteral("CLIENTE: ") + request.filtros.label(Filtro::Cliente),
                         QStringLiteral("VENDEDOR: ") + request.filtros.label(Filtro::Vendedor)};
    // The second text of each entry must name a column of the data set, which can differ from the
    // heading: NOME FAN takes REPRESENTADA.
    sheet.columns = {{QStringLiteral("PEDIDO"), QStringLiteral("PEDIDO"), SheetCell::Number},
                     {QStringLiteral("DATA"), QStringLiteral("DataPedido"), SheetCell::Date},
                     {QStringLiteral("CÓDIGO CLIENTE"), QStringLiteral("CodCli"), SheetCell::Number},
                     {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), SheetCell::Text},
                     {QStringLiteral("NOME FAN"), QStringLiteral("REPRESENTADA"), SheetCell::Text},
                     {QStringLiteral("QTD."), QStringLiteral("QTD"), SheetCell::Quantity, true},
                     {QStringLiteral("TOTAL"), QStringLiteral("ValorPedido"), SheetCell::Amount, true}};
    sheet.totals = true;
    return sheet;
}

} // namespace repquib
