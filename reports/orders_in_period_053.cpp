#include "reports/orders_in_period_053.h"

#include "data/dmtab.h"
#include "reports/report_request.h"

namespace repquib {

ReportRows OrdersInPeriodReport::dataSet()
{
    return ReportRows(QStringLiteral("frxDBDatasetCapPed"),
                      {{QStringLiteral("SEL"), FieldType::Text, 1},
                       {QStringLiteral("PEDIDO"), FieldType::Integer},
                       {QStringLiteral("PEDIDOVENDEDOR"), FieldType::Integer},
                       {QStringLiteral("REPRESENTADA"), FieldType::Text, 60},
                       {QStringLiteral("CLIENTE"), FieldType::Text, 60},
                       {QStringLiteral("CondicaoPagamento"), FieldType::Text, 50},
                       {QStringLiteral("DataPedido"), FieldType::Date},
                       {QStringLiteral("DataEntrega"), FieldType::Text, 30},
                       {QStringLiteral("DesMul"), FieldType::Text, 80},
                       {QStringLiteral("ValorPedido"), FieldType::Currency},
                       {QStringLiteral("QTD"), FieldType::Float},
                       {QStringLiteral("CodCli"), FieldType::Integer}});
}

void OrdersInPeriodReport::build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed, const RunProgress &progress)
{
    TCapPed.clear();
    SharedQuery &q = dm.QCapPed;
    q.close();
    q.setSql(QStringList{
        QStringLiteral("select c.PEDIDO, c.PEDIDOVENDEDOR, cl.NOMEFAN, cl.NOME, c.CONDICAOPAGAMENTO, c.DATAPEDIDO,"),
        QStringLiteral("       c.DATAENTREGA, c.DESMUL, c.VALORPEDIDO, c.QTDTOTAL, c.CODIGOCLIENTE"),
        QStringLiteral("from CAPPED c left join CLIENTE cl on cl.CODIGO = c.CODIGOCLIENTE")});
    addPeriod(q, QStringLiteral("DataPedido"), request.periodos.value(0), QStringLiteral("where"), QStringLiteral("c."));
    addConditions(q, conditionsOn(request.condicoes, QStringLiteral("CAPPED")), QStringLiteral("and"), QStringLiteral("c."));
    q.addSql(QStringLiteral("order by c.PEDIDO"));
    q.open();
    const int rows = q.recordCount();
    for (int row = 0; row < rows; ++row) {
        const QVariant pedido = q.value(row, 0);
        if (progress)
            progress(pedido.toInt());
        TCapPed.append({QStringLiteral(" "), pedido, q.value(row, 1), q.text(row, 2), q.text(row, 3), q.text(row, 4),
                        q.value(row, 5), q.text(row, 6), q.text(row, 7), q.value(row, 8), q.value(row, 9), q.value(row, 10)});
    }
}

WorkbookSheet OrdersInPeriodReport::sheet(const ReportRequest &request)
{
    WorkbookSheet sheet;
    sheet.stem = QStringLiteral("PedidosEfetivados");
    sheet.title = QStringLiteral("PEDIDOS EFETIVADOS NO PERÍODO");
    const DatePeriod period = request.periodos.value(0);
    sheet.period = periodText(period.inicio, period.fim);
    sheet.filterLines = {QStringLiteral("NOME: ") + request.filtros.label(Filtro::Representada),
                         QStringLiteral("CLIENTE: ") + request.filtros.label(Filtro::Cliente),
                         QStringLiteral("VENDEDOR: ") + request.filtros.label(Filtro::Vendedor)};
    sheet.columns = {{QStringLiteral("PEDIDO"), QStringLiteral("PEDIDO"), SheetCell::Number},
                     {QStringLiteral("DATA"), QStringLiteral("DataPedido"), SheetCell::SpacedDate},
                     {QStringLiteral("CÓDIGO CLIENTE"), QStringLiteral("CodCli"), SheetCell::Number},
                     {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), SheetCell::Text},
                     {QStringLiteral("NOME FAN"), QStringLiteral("REPRESENTADA"), SheetCell::Text},
                     {QStringLiteral("QTD."), QStringLiteral("QTD"), SheetCell::Quantity, true},
                     {QStringLiteral("TOTAL"), QStringLiteral("ValorPedido"), SheetCell::Amount, true}};
    sheet.totals = true;
    return sheet;
}

} // namespace repquib
