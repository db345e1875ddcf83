/*
 * Fills the rows of the programmed orders list and describes the workbook sheet that shows them.
 * build() runs one query through QCapPed, finds manufacturer names through QRep with a cache that
 * lives for that run, and appends the values by position, so their order must match the fields of
 * dataSet(). Date order is a separate step, byProgrammedDate(), which a caller takes after build()
 * if it wants it.
 */
#include "reports/programmed_orders_070.h"

#include "data/dmtab.h"
#include "reports/period_orders.h"
#include "reports/report_request.h"

#include <QHash>

namespace repquib {

namespace {

// REPRES.NOME of a manufacturer, read once per code; empty when there is no such row.
QString manufacturerName(SharedQuery &QRep, QHash<int, QString> &known, int code)
{
    // A code without a row is cached too, as an empty name, so it is not queried again: 40 orders
    // of 3 manufacturers cost 3 queries at most.
    const auto found = known.constFind(code);
    if (found != known.constEnd())
        return *found;
    // QRep is shared, so this lookup replaces whatever statement and rows it held before.
    QRep.close();
    QRep.setSql(QStringList{QStringLiteral("SELECT CODIGO, NOME FROM REPRES"), QStringLiteral(" WHERE CODIGO = :Codigo")});
    QRep.setParam(QStringLiteral("Codigo"), code);
    QRep.open();
    const QString name = QRep.isEmpty() ? QString() : QRep.asString(QStringLiteral("NOME"));
    known.insert(code, name);
    return name;
}

} // namespace

ReportRows ProgrammedOrdersReport::dataSet()
{
    return orderReportDataSet();
}

void ProgrammedOrdersReport::build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed, const RunProgress &progress)
{
    TCapPed.clear();
    SharedQuery &q = dm.QCapPed;
    openOrdersWithClients(q, request, QStringLiteral("DataProgramacao"), QStringLiteral("(c.Programado <> 0)"));
    QHash<int, QString> manufacturers;
    for (int row = 0; row < q.recordCount(); ++row) {
        const QVariant pedido = q.value(row, kPedido);
        if (progress)
            progress(pedido.toInt());
        // The programmed date goes in as the query's value and not as text, so that sorting
        // compares dates. A null manufacturer code becomes 0 and is looked up like any other.
        TCapPed.append({QStringLiteral(" "), pedido, q.value(row, kPedidoVendedor),
                        manufacturerName(dm.QRep, manufacturers, q.value(row, kFornecedor).toInt()), q.text(row, kNomeCliente),
                        q.text(row, kCondicaoPagamento), q.value(row, kDataProgramacao), q.text(row, kDataEntrega),
                        q.text(row, kDesMul), printedCents(q.value(row, kValorPedido)), printedPieces(q.value(row, kQtdTotal)), q.value(row, kCodigoCliente)});
    }
}

void ProgrammedOrdersReport::byProgrammedDate(ReportRows &TCapPed)
{
    // PEDIDO decides between rows of the same DataPedido, and rows without a date come first.
    TCapPed.sortBy({QStringLiteral("DataPedido"), QStringLiteral("PEDIDO")});
}

WorkbookSheet ProgrammedOrdersReport::sheet(const ReportRequest &request)
{
    WorkbookSheet sheet;
    sheet.stem = QStringLiteral("PedidosProgramados");
    sheet.title = QStringLiteral("PEDIDOS PROGRAMADOS");
    // value(0) yields a pair of null dates when the request has no period, where an index would
    // fail.
    const DatePeriod period = request.periodos.value(0);
    sheet.period = periodText(period.inicio, period.fim);
    sheet.filterLines = {QStringLiteral("REPRESENTADA: ") + request.filtros.label(Filtro::Representada),
                         QStringLiteral("CLIENTE: ") + request.filtros.label(Filtro::Cliente),
                         QStringLiteral("VENDEDOR: ") + request.filtros.label(Filtro::Vendedor)};
    // Each entry gives the heading, then the TCapPed field it shows; the second must keep the data
    // set's spelling.
    sheet.columns = {{QStringLiteral("PEDIDO"), QStringLiteral("PEDIDO"), SheetCell::Number},
                     {QStringLiteral("DATA"), QStringLiteral("DataPedido"), SheetCell::Date},
                     {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), SheetCell::Text},
                     {QStringLiteral("REPRESETNADA"), QStringLiteral("REPRESENTADA"), SheetCell::Text},
                     {QStringLiteral("QTD."), QStringLiteral("QTD"), SheetCell::Quantity, true},
                     {QStringLiteral("TOTAL"), QStringLiteral("ValorPedido"), SheetCell::Amount, true}};
    sheet.totals = true;
    return sheet;
}

} // namespace repquib
